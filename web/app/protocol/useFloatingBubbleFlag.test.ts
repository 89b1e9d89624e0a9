import { act, renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { liveOverlayVisible, useFloatingBubbleFlag, type FloatingBubbleInputs } from "./useFloatingBubbleFlag";

describe("what the compositor is told", () => {
  it.each([
    [true, false, true, true],
    [false, false, true, false],
    [true, true, true, false],
    [true, true, false, true],
  ])("flag %s, controls unavailable %s, bubble wanted %s: floating %s", (flag, unavailable, wanted, visible) => {
    expect(liveOverlayVisible(flag, { floatingControlsUnavailable: unavailable, bubbleWanted: wanted })).toBe(visible);
  });
});

describe("floating-bubble flag", () => {
  function renderFlag(inputs: Partial<FloatingBubbleInputs> = {}) {
    const setLiveOverlayVisible = vi.fn();
    const view = renderHook(
      (props: Partial<FloatingBubbleInputs>) =>
        useFloatingBubbleFlag({
          busy: true,
          bubbleWanted: true,
          floatingControlsUnavailable: false,
          setLiveOverlayVisible,
          ...props,
        }),
      { initialProps: inputs },
    );
    return { ...view, setLiveOverlayVisible };
  }

  it("starts true and passes every change to the controller", () => {
    const { result, setLiveOverlayVisible } = renderFlag();
    expect(result.current[0]).toBe(true);
    act(() => result.current[1](() => false));
    expect(result.current[0]).toBe(false);
    expect(setLiveOverlayVisible.mock.calls.map(([visible]) => visible)).toEqual([true, false]);
  });

  it("returns to true when the recording ends", () => {
    const { result, rerender, setLiveOverlayVisible } = renderFlag();
    act(() => result.current[1](() => false));
    rerender({ busy: false });
    expect(result.current[0]).toBe(true);
    expect(setLiveOverlayVisible).toHaveBeenLastCalledWith(true);
  });

  it("keeps the bubble in the video while the floating windows are unavailable, whatever the flag does", () => {
    const { result, setLiveOverlayVisible } = renderFlag({ floatingControlsUnavailable: true });
    act(() => result.current[1](() => false));
    act(() => result.current[1](() => true));
    expect(setLiveOverlayVisible.mock.calls.map(([visible]) => visible)).toEqual([false]);
  });
});
