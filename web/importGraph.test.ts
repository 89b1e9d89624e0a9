// No file of the front end reaches itself through its imports, type-only
// imports included: ESLint's cycle rule skips those, yet a circle of types
// still ties two files together so neither can move or change alone.
import { readdirSync, readFileSync } from "node:fs";
import { dirname, join, relative, resolve } from "node:path";
import ts from "typescript";
import { describe, expect, it } from "vitest";

const ROOT = dirname(new URL(import.meta.url).pathname);
const SKIPPED = new Set(["node_modules", "dist", "public"]);

function sourceFiles(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    if (SKIPPED.has(entry.name)) return [];
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return sourceFiles(path);
    return /\.tsx?$/.test(entry.name) ? [path] : [];
  });
}

/** Each file's relative imports that name another source file, type-only ones included. */
function importGraph(files: readonly string[]): Map<string, string[]> {
  const known = new Set(files);
  const graph = new Map<string, string[]>();
  for (const file of files) {
    const { importedFiles } = ts.preProcessFile(readFileSync(file, "utf8"), true, true);
    const targets = importedFiles
      .map(({ fileName }) => fileName)
      .filter((name) => name.startsWith("."))
      .map((name) => resolve(dirname(file), name))
      .flatMap((base) => [base, `${base}.ts`, `${base}.tsx`].filter((candidate) => known.has(candidate)).slice(0, 1));
    graph.set(file, targets);
  }
  return graph;
}

/** Every circle as a list of files, first file repeated at the end; empty when there is none. */
function importCircles(graph: ReadonlyMap<string, readonly string[]>): string[][] {
  const circles: string[][] = [];
  const done = new Set<string>();
  const path: string[] = [];
  const onPath = new Set<string>();
  const visit = (file: string) => {
    if (onPath.has(file)) {
      circles.push([...path.slice(path.indexOf(file)), file]);
      return;
    }
    if (done.has(file)) return;
    path.push(file);
    onPath.add(file);
    for (const target of graph.get(file) ?? []) visit(target);
    onPath.delete(file);
    path.pop();
    done.add(file);
  };
  for (const file of graph.keys()) visit(file);
  return circles;
}

describe("import circles", () => {
  it("finds a circle of type-only imports and a file importing itself, and none in a chain", () => {
    const graph = new Map([
      ["a", ["b"]],
      ["b", ["c"]],
      ["c", ["a"]],
      ["d", ["d"]],
      ["e", ["a"]],
    ]);
    expect(importCircles(graph)).toEqual([
      ["a", "b", "c", "a"],
      ["d", "d"],
    ]);
    expect(
      importCircles(
        new Map([
          ["a", ["b"]],
          ["b", []],
        ]),
      ),
    ).toEqual([]);
  });

  it("reads type-only, re-exported and dynamic imports", () => {
    const source = 'import type { A } from "./a";\nexport { b } from "./b";\nconst c = import("./c");\nimport "x";';
    const names = ts.preProcessFile(source, true, true).importedFiles.map(({ fileName }) => fileName);
    expect(names).toEqual(expect.arrayContaining(["./a", "./b", "./c", "x"]));
  });

  it("has none in the front end", () => {
    const circles = importCircles(importGraph(sourceFiles(ROOT)));
    expect(circles.map((circle) => circle.map((file) => relative(ROOT, file)).join(" -> "))).toEqual([]);
  });
});
