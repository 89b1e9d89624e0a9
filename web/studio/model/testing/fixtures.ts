// Small projects for tests. Everything returned is deeply frozen, so an
// operation that mutates its input instead of building a new project throws.
import { createProject } from "../project";
import type { Caption, ElementLayer, Segment, StudioProject, TextLayer } from "../types";

export function deepFreeze<T>(value: T): T {
  if (value !== null && typeof value === "object" && !Object.isFrozen(value)) {
    Object.freeze(value);
    for (const child of Object.values(value)) deepFreeze(child);
  }
  return value;
}

/** A segment with a readable id ("s0-5" for 0 to 5 s) unless one is given. */
export function makeSegment(start: number, end: number, id = `s${start}-${end}`): Segment {
  return { id, start, end };
}

export function makeProject(overrides: Partial<StudioProject> = {}): StudioProject {
  return deepFreeze({ ...createProject("rec-1", 10, [], 1000), ...overrides });
}

export function makeText(start: number, end: number, id = `text-${start}-${end}`): TextLayer {
  return {
    id,
    kind: "text",
    x: 50,
    y: 85,
    start,
    end,
    content: "Title",
    fontSize: 32,
    color: "#ffffff",
    align: "center",
  };
}

export function makeCaption(start: number, end: number, id = `caption-${start}-${end}`): Caption {
  return { id, kind: "caption", x: 50, y: 92, start, end, content: "Words" };
}

export function makeElement(start: number, end: number, id = `element-${start}-${end}`): ElementLayer {
  return { id, kind: "element", x: 50, y: 50, start, end, element: "arrow", scale: 100 };
}
