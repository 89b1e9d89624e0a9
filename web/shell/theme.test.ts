import { afterEach, describe, expect, it } from "vitest";
import { THEME_STORAGE_KEY, readStoredTheme, themeFromStoredValue } from "./theme";

afterEach(() => window.localStorage.clear());

describe("reading the stored theme", () => {
  it.each([
    ["dark", "dark"],
    ["light", "light"],
    ["DARK", "light"],
    ["blue", "light"],
    [" dark", "light"],
    ["", "light"],
    [null, "light"],
  ])("%j reads as %s", (stored, theme) => {
    expect(themeFromStoredValue(stored)).toBe(theme);
  });

  it("reads the key from local storage", () => {
    window.localStorage.setItem(THEME_STORAGE_KEY, "dark");
    expect(readStoredTheme()).toBe("dark");
  });
});
