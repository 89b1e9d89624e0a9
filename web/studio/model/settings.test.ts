import { effectLook } from "./effects";
import { patchSettings, setMuted, setVolume } from "./settings";
import { makeProject } from "./testing/fixtures";

describe("whole-project settings", () => {
  it.each([
    [1.5, 1.5],
    [2.5, 2],
    [-0.2, 0],
    [0, 0],
  ])("volume %s is stored as %s", (given, stored) => {
    expect(setVolume(makeProject(), given).volume).toBe(stored);
  });

  it("stores the mute flag", () => {
    expect(setMuted(makeProject(), true).muted).toBe(true);
  });

  it("merges a patch into its block and leaves the rest", () => {
    const project = patchSettings(makeProject(), "adjust", { cropTop: 10, backgroundType: "solid" });
    expect(project.adjust).toEqual({ ...makeProject().adjust, cropTop: 10, backgroundType: "solid" });
    expect(project.transform).toBe(makeProject().transform);
  });

  it("moving a slider after choosing mono changes only that number and leaves the preset", () => {
    const project = makeProject({
      effects: { preset: "none", brightness: 120, contrast: 90, saturation: 80, blur: 2 },
    });
    const mono = patchSettings(project, "effects", { preset: "mono" });
    // The effects panel's sliders always send the preset back to "none" with their value.
    const slid = patchSettings(mono, "effects", { contrast: 130, preset: "none" });
    expect(slid.effects).toEqual({ preset: "none", brightness: 120, contrast: 130, saturation: 80, blur: 2 });
    expect(effectLook(slid.effects)).toMatchObject({ brightness: 120, saturation: 80, grayscale: false });
  });
});
