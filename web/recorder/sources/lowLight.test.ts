import { describe, expect, it } from "vitest";
import { FakeTrack } from "../testing/fakeMedia";
import { boostLowLight, raisedControlValue } from "./lowLight";

/** A camera that takes (or ignores) advanced constraints, reading them back in its settings. */
function cameraTrack(
  capabilities: Record<string, unknown>,
  settings: Record<string, unknown>,
  { honours = true } = {},
) {
  const track = new FakeTrack("video", { capabilities, settings });
  track.onApply = (constraints) => {
    if (honours) Object.assign(track.settings, ...(constraints.advanced ?? []));
  };
  return track;
}

describe("boostLowLight", () => {
  it("raises exposure compensation from 0 in −2…2 to 1.4", async () => {
    const track = cameraTrack({ exposureCompensation: { min: -2, max: 2 } }, { exposureCompensation: 0 });
    expect(await boostLowLight(track as unknown as MediaStreamTrack)).toBe(true);
    expect(track.applied[0].advanced?.[0]).toEqual({ exposureCompensation: expect.closeTo(1.4, 10) });
  });

  it("raises brightness from 128 in 0…255 to 179 when there is no exposure control", async () => {
    const track = cameraTrack({ brightness: { min: 0, max: 255 } }, { brightness: 128 });
    expect(await boostLowLight(track as unknown as MediaStreamTrack)).toBe(true);
    expect(track.applied).toEqual([{ advanced: [{ brightness: 179 }] }]);
  });

  it("gives false when the camera accepts but reads back the old value", async () => {
    const track = cameraTrack(
      { exposureCompensation: { min: -2, max: 2 }, brightness: { min: 0, max: 255 } },
      { exposureCompensation: 0, brightness: 128 },
      { honours: false },
    );
    expect(await boostLowLight(track as unknown as MediaStreamTrack)).toBe(false);
    expect(track.applied).toHaveLength(2);
  });

  it("tries brightness after a refused exposure change", async () => {
    const track = cameraTrack(
      { exposureCompensation: { min: -2, max: 2 }, brightness: { min: 0, max: 255 } },
      { brightness: 100 },
    );
    track.onApply = (constraints) => {
      const wanted = constraints.advanced?.[0] as Record<string, number>;
      if ("exposureCompensation" in wanted) throw new Error("refused");
      Object.assign(track.settings, wanted);
    };
    track.applyConstraints = async (constraints) => track.onApply!(constraints);
    expect(await boostLowLight(track as unknown as MediaStreamTrack)).toBe(true);
    expect(track.settings.brightness).toBe(151);
  });

  it("gives false for audio tracks and cameras without controls", async () => {
    expect(await boostLowLight(new FakeTrack("audio") as unknown as MediaStreamTrack)).toBe(false);
    expect(await boostLowLight(new FakeTrack("video") as unknown as MediaStreamTrack)).toBe(false);
  });

  it("starts from the minimum when the current value is unknown and needs a maximum", () => {
    expect(raisedControlValue({ min: 10, max: 110 }, undefined, 0.2)).toBe(30);
    expect(raisedControlValue({ min: 10 }, 20, 0.2)).toBeNull();
    expect(raisedControlValue({ max: 1 }, 0.9, 0.35)).toBe(1);
  });
});
