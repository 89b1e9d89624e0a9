import { fitFrame } from "./stageFit";

describe("fitFrame", () => {
  it.each([
    [
      "16:9 in a wide, short stage is as tall as the stage",
      { width: 1000, height: 360 },
      "16:9",
      { width: 640, height: 360 },
    ],
    [
      "16:9 in a narrow stage is as wide as the stage",
      { width: 320, height: 900 },
      "16:9",
      { width: 320, height: 180 },
    ],
    ["16:9 never grows past 950 px", { width: 2000, height: 2000 }, "16:9", { width: 950, height: 534.375 }],
    ["9:16 never grows past 420 px", { width: 2000, height: 2000 }, "9:16", { width: 420, height: 746.6666666666666 }],
    ["1:1 never grows past 720 px", { width: 2000, height: 2000 }, "1:1", { width: 720, height: 720 }],
    ["9:16 in a short stage follows its height", { width: 800, height: 400 }, "9:16", { width: 225, height: 400 }],
    ["an unmeasured stage gives no frame", { width: 0, height: 0 }, "1:1", { width: 0, height: 0 }],
  ] as const)("%s", (_name, stage, aspectRatio, expected) => {
    expect(fitFrame(stage, aspectRatio)).toEqual(expected);
  });
});
