import { DEFAULT_EFFECTS } from "./defaults";
import { effectFilter, effectLook } from "./effects";
import type { EffectsSettings } from "./types";

const own: EffectsSettings = { preset: "none", brightness: 120, contrast: 90, saturation: 80, blur: 3 };

describe("effect look", () => {
  it.each([
    ["defaults", DEFAULT_EFFECTS, "brightness(1) contrast(1) saturate(1)"],
    ["own values with blur", own, "brightness(1.2) contrast(0.9) saturate(0.8) blur(3px)"],
    ["vivid ignores own values", { ...own, preset: "vivid" }, "brightness(1.05) contrast(1.12) saturate(1.35)"],
    ["warm", { ...own, preset: "warm" }, "brightness(1.04) contrast(1.08) saturate(1.18)"],
    ["cool", { ...own, preset: "cool" }, "brightness(1.02) contrast(1.1) saturate(0.92)"],
    ["mono adds grayscale last", { ...own, preset: "mono" }, "brightness(1) contrast(1.1) saturate(0) grayscale(1)"],
    ["cinema", { ...own, preset: "cinema" }, "brightness(0.92) contrast(1.18) saturate(0.88)"],
  ] as const)("%s", (_name, effects, filter) => {
    expect(effectFilter(effects)).toBe(filter);
  });

  it("keeps the stored numbers under a preset so they return with none", () => {
    const mono = { ...own, preset: "mono" as const };
    expect(effectLook(mono).saturation).toBe(0);
    expect(mono.saturation).toBe(80);
    expect(effectLook({ ...mono, preset: "none" })).toEqual({
      brightness: 120,
      contrast: 90,
      saturation: 80,
      blur: 3,
      grayscale: false,
    });
  });
});
