import { describe, expect, it } from "vitest";
import { liveOverlayVisible } from "./recordingOverlays";

describe("what the compositor is told", () => {
  it.each([
    [true, false, true, true],
    [false, false, true, false],
    [true, true, true, false],
    [true, true, false, true],
  ])(
    "bubble window shown %s, controls unavailable %s, bubble wanted %s: floating %s",
    (shown, unavailable, wanted, visible) => {
      expect(liveOverlayVisible(shown, unavailable, wanted)).toBe(visible);
    },
  );
});
