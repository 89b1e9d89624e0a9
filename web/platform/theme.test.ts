import { afterEach, describe, expect, it } from "vitest";
import { THEME_STORAGE_KEY, readStoredThemeChoice, resolveTheme, themeChoiceFromStoredValue } from "./theme";

afterEach(() => window.localStorage.clear());

describe("reading the stored theme", () => {
  it.each([
    ["dark", "dark"],
    ["light", "light"],
    ["system", "system"],
    ["DARK", "light"],
    ["blue", "light"],
    [" dark", "light"],
    ["", "light"],
    [null, "light"],
  ])("%j reads as %s", (stored, choice) => {
    expect(themeChoiceFromStoredValue(stored)).toBe(choice);
  });

  it("reads the key from local storage", () => {
    window.localStorage.setItem(THEME_STORAGE_KEY, "system");
    expect(readStoredThemeChoice()).toBe("system");
  });
});

describe("the theme shown", () => {
  it.each([
    ["light", "dark", "light"],
    ["dark", "light", "dark"],
    ["system", "dark", "dark"],
    ["system", "light", "light"],
    ["system", "no-preference", "light"],
  ] as const)("choice %s on a desktop preferring %s shows %s", (choice, desktop, theme) => {
    expect(resolveTheme(choice, desktop)).toBe(theme);
  });
});
