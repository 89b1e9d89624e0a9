// Builds the harness page with the front end's own Vite, into a temp folder.
import { mkdtemp } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
export const webDir = path.resolve(here, "../../../web");

export async function buildHarness() {
  const { build } = await import(pathToFileURL(path.join(webDir, "node_modules/vite/dist/node/index.js")).href);
  const outDir = await mkdtemp(path.join(tmpdir(), "kavio-harness-"));
  await build({
    root: path.resolve(here, "../harness"),
    configFile: false,
    logLevel: "error",
    base: "./",
    build: { outDir, emptyOutDir: true, target: "chrome102", minify: false },
  });
  return outDir;
}
