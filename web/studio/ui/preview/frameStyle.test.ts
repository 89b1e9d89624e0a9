import { DEFAULT_ADJUST } from "../../model/defaults";
import { cropClipPath, frameBackground, stageScale } from "./frameStyle";

describe("cropClipPath", () => {
  it.each([
    ["nothing cropped clips nothing", {}, undefined],
    ["one side cropped clips all four in CSS order", { cropLeft: 10 }, "inset(0% 0% 0% 10%)"],
    ["top, right, bottom, left", { cropTop: 5, cropRight: 6, cropBottom: 7, cropLeft: 8 }, "inset(5% 6% 7% 8%)"],
  ])("%s", (_name, patch, expected) => {
    expect(cropClipPath({ ...DEFAULT_ADJUST, ...patch })).toBe(expected);
  });
});

describe("frameBackground", () => {
  it.each([
    ["solid shows the chosen colour", { backgroundType: "solid", backgroundColor: "#123456" }, "#123456"],
    [
      "none is the export's near-black whatever colour is stored",
      { backgroundType: "none", backgroundColor: "#123456" },
      "#050608",
    ],
    ["blur has the same under the blurred copy", { backgroundType: "blur", backgroundColor: "#123456" }, "#050608"],
  ] as const)("%s", (_name, patch, expected) => {
    expect(frameBackground({ ...DEFAULT_ADJUST, ...patch })).toBe(expected);
  });
});

describe("stageScale", () => {
  it.each([
    [
      "a 950 pixel preview of a 1080p frame",
      { width: 950, height: 534.375 },
      { width: 1920, height: 1080 },
      950 / 1920,
    ],
    ["a preview not measured yet", { width: 0, height: 0 }, { width: 1920, height: 1080 }, 0],
  ])("%s", (_name, preview, output, expected) => {
    expect(stageScale(preview, output)).toBeCloseTo(expected);
  });
});
