// The main window's light/dark theme. The choice lives in local storage so it
// survives restarts: light, dark, or following the desktop. The floating
// windows never read it, they have fixed looks.
export type Theme = "light" | "dark";
export type ThemeChoice = Theme | "system";
/** What the desktop says it prefers. */
export type DesktopColorScheme = Theme | "no-preference";

export const THEME_STORAGE_KEY = "kavio-desktop-theme";

/** Only the exact words are taken; anything else left in storage reads as light. */
export function themeChoiceFromStoredValue(value: string | null): ThemeChoice {
  return value === "dark" || value === "system" ? value : "light";
}

export function readStoredThemeChoice(): ThemeChoice {
  try {
    return themeChoiceFromStoredValue(window.localStorage.getItem(THEME_STORAGE_KEY));
  } catch {
    // Storage can be switched off; the page still works, just without memory.
    return "light";
  }
}

export function storeThemeChoice(choice: ThemeChoice): void {
  try {
    window.localStorage.setItem(THEME_STORAGE_KEY, choice);
  } catch (reason) {
    console.error("Could not store the theme:", reason);
  }
}

/** A desktop without a preference gets the light theme, as before there was a choice. */
export function resolveTheme(choice: ThemeChoice, desktop: DesktopColorScheme): Theme {
  if (choice !== "system") return choice;
  return desktop === "dark" ? "dark" : "light";
}

export function desktopColorSchemeFromWord(word: unknown): DesktopColorScheme {
  return word === "dark" || word === "light" ? word : "no-preference";
}

export function applyDocumentTheme(theme: Theme): void {
  document.documentElement.dataset.theme = theme;
}

export function oppositeTheme(theme: Theme): Theme {
  return theme === "dark" ? "light" : "dark";
}
