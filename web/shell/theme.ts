// The main window's light/dark theme. It lives in local storage so it survives
// restarts; the floating windows never read it, they have fixed looks.
export type Theme = "light" | "dark";

export const THEME_STORAGE_KEY = "kavio-desktop-theme";

/** Only the exact word "dark" means dark; anything else left in storage reads as light. */
export function themeFromStoredValue(value: string | null): Theme {
  return value === "dark" ? "dark" : "light";
}

export function readStoredTheme(): Theme {
  try {
    return themeFromStoredValue(window.localStorage.getItem(THEME_STORAGE_KEY));
  } catch {
    // Storage can be switched off; the page still works, just without memory.
    return "light";
  }
}

export function storeTheme(theme: Theme): void {
  try {
    window.localStorage.setItem(THEME_STORAGE_KEY, theme);
  } catch (reason) {
    console.error("Could not store the theme:", reason);
  }
}

export function applyDocumentTheme(theme: Theme): void {
  document.documentElement.dataset.theme = theme;
}

export function oppositeTheme(theme: Theme): Theme {
  return theme === "dark" ? "light" : "dark";
}
