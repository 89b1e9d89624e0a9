import { DEFAULT_ADJUST, DEFAULT_TRANSFORM } from "../../model/defaults";
import { cropClipPath, frameBackground, frameTransform, pictureFit } from "./frameStyle";

describe("frameTransform", () => {
  it.each([
    ["the defaults leave the frame in place", {}, "translate(0px, 0px) scale(1) rotate(0deg)"],
    [
      "offset, scale and rotation apply in that order",
      { posX: -40, posY: 12, scale: 150, rotation: 90 },
      "translate(-40px, 12px) scale(1.5) rotate(90deg)",
    ],
  ])("%s", (_name, patch, expected) => {
    expect(frameTransform({ ...DEFAULT_TRANSFORM, ...patch })).toBe(expected);
  });
});

describe("cropClipPath", () => {
  it.each([
    ["nothing cropped clips nothing", {}, undefined],
    ["one side cropped clips all four in CSS order", { cropLeft: 10 }, "inset(0% 0% 0% 10%)"],
    [
      "top, right, bottom, left",
      { cropTop: 5, cropRight: 6, cropBottom: 7, cropLeft: 8 },
      "inset(5% 6% 7% 8%)",
    ],
  ])("%s", (_name, patch, expected) => {
    expect(cropClipPath({ ...DEFAULT_ADJUST, ...patch })).toBe(expected);
  });
});

describe("pictureFit and frameBackground", () => {
  it.each([
    ["fit", "contain"],
    ["fill", "cover"],
  ] as const)("frame fit %s fits the picture with %s", (frameFit, expected) => {
    expect(pictureFit(frameFit)).toBe(expected);
  });

  it.each([
    ["solid shows the chosen colour", { backgroundType: "solid", backgroundColor: "#123456" }, "#123456"],
    ["none is black whatever colour is stored", { backgroundType: "none", backgroundColor: "#123456" }, "#000"],
    ["blur is black under the blurred copy", { backgroundType: "blur", backgroundColor: "#123456" }, "#000"],
  ] as const)("%s", (_name, patch, expected) => {
    expect(frameBackground({ ...DEFAULT_ADJUST, ...patch })).toBe(expected);
  });
});
