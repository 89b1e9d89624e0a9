import { act, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { DEFAULT_PREFERENCES, PREFERENCES_STORAGE_KEY } from "./preferences";
import { usePreferencesStore } from "./usePreferencesStore";

const stored = () => JSON.parse(window.localStorage.getItem(PREFERENCES_STORAGE_KEY) ?? "null");

afterEach(() => window.localStorage.clear());

describe("usePreferencesStore", () => {
  it("writes the defaults back at once when the stored text is not JSON", () => {
    window.localStorage.setItem(PREFERENCES_STORAGE_KEY, "not json at all");
    const { result } = renderHook(() => usePreferencesStore());
    expect(result.current.loaded).toBe(true);
    expect(result.current.preferences).toEqual(DEFAULT_PREFERENCES);
    expect(stored()).toEqual(DEFAULT_PREFERENCES);
  });

  it("replaces a stored record by its normalised form, extra keys gone", () => {
    window.localStorage.setItem(
      PREFERENCES_STORAGE_KEY,
      JSON.stringify({ captureTarget: "monitor", bubbleSize: 0.9, extra: 1 }),
    );
    renderHook(() => usePreferencesStore());
    expect(stored()).toEqual({ ...DEFAULT_PREFERENCES, bubbleSize: 0.48 });
  });

  it("merges a patch over the record and writes the whole record", () => {
    const { result } = renderHook(() => usePreferencesStore());
    act(() => result.current.patch({ quality: "720p" }));
    act(() => result.current.patch({ mic: false }));
    expect(result.current.preferences).toEqual({ ...DEFAULT_PREFERENCES, quality: "720p", mic: false });
    expect(stored()).toEqual({ ...DEFAULT_PREFERENCES, quality: "720p", mic: false });
  });
});
