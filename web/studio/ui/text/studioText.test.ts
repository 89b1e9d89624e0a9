import { studioText } from "./studioText";

describe("studioText", () => {
  it.each([
    ["studioChapterLabel", { n: 3 }, "Chapter 3"],
    ["studioOverlayTiming", { start: "1.5", end: "4.0" }, "1.5s – 4.0s"],
    ["studioLoading", undefined, "Loading studio…"],
    ["studioNoSuchKey", undefined, "studioNoSuchKey"],
    ["studioNoSuchKey {n}", { n: 2 }, "studioNoSuchKey 2"],
  ])("%s with %j reads %s", (key, values, expected) => {
    expect(studioText(key, values)).toBe(expected);
  });

  it("replaces a placeholder at every occurrence and leaves unknown names in place", () => {
    expect(studioText("{a} and {a} but {b}", { a: "x" })).toBe("x and x but {b}");
  });

  it.each([
    ["studioEffect_", "cinema", "Cinema"],
    ["studioTextAlign_", "center", "Center"],
    ["studioElement_", "highlight", "Highlight"],
    ["studioTransition_", "dissolve", "Dissolve"],
    ["studioAnnotation_", "underline", "Underline"],
    ["studioBackground_", "solid", "Solid"],
    ["studioFrameFit_", "fill", "Fill"],
  ])("family %s + %s reads %s", (prefix, value, expected) => {
    expect(studioText(prefix + value)).toBe(expected);
  });
});
