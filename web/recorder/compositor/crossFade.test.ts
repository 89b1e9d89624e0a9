import { describe, expect, it } from "vitest";
import { CROSS_FADE_MS, fadeStep, INITIAL_FADE, requestLayout, shownLayout } from "./crossFade";

describe("cross-fade", () => {
  it("starts one fade only when the camera layout is asked for twice", () => {
    const first = requestLayout(INITIAL_FADE, "webcam", 1000);
    const second = requestLayout(first, "webcam", 1100);
    expect(second).toBe(first);
    expect(shownLayout(second)).toBe("webcam");
  });

  it("ignores a request for the layout already shown", () => {
    expect(requestLayout(INITIAL_FADE, "screen", 5)).toBe(INITIAL_FADE);
  });

  it("paints both layouts with complementary opacity during the fade, then only the target", () => {
    const fading = requestLayout(INITIAL_FADE, "webcam", 1000);
    expect(fadeStep(fading, 1000 + CROSS_FADE_MS / 4).passes).toEqual([
      { layout: "screen", alpha: 0.75 },
      { layout: "webcam", alpha: 0.25 },
    ]);
    const done = fadeStep(fading, 1000 + CROSS_FADE_MS);
    expect(done.passes).toEqual([{ layout: "webcam", alpha: 1 }]);
    expect(done.state).toMatchObject({ current: "webcam", startedAt: null });
  });

  it("turning back halfway fades from the full camera picture to the screen", () => {
    const towardsCamera = requestLayout(INITIAL_FADE, "webcam", 0);
    const back = requestLayout(towardsCamera, "screen", CROSS_FADE_MS / 2);
    expect(back).toMatchObject({ from: "webcam", to: "screen", startedAt: CROSS_FADE_MS / 2 });
    expect(fadeStep(back, CROSS_FADE_MS / 2).passes).toEqual([
      { layout: "webcam", alpha: 1 },
      { layout: "screen", alpha: 0 },
    ]);
    expect(shownLayout(back)).toBe("screen");
  });
});
