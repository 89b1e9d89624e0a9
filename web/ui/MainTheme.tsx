// Layer ui: what every page shares, the theme state and toggle, the header
// slot, the logo, product links and small DOM hooks. It may import only
// platform/.
//
// The main window's theme as shared state: the toggle in the header flips it,
// the recorder's settings can make it follow the desktop, and the main page's
// root carries it so the whole window changes together.
import { createContext, useContext, useEffect, useState, type ReactNode } from "react";
import {
  applyDocumentTheme,
  oppositeTheme,
  readStoredThemeChoice,
  resolveTheme,
  storeThemeChoice,
  type Theme,
  type ThemeChoice,
} from "../platform/theme";
import { useDesktopColorScheme } from "../platform/useDesktopColorScheme";

type MainThemeState = {
  theme: Theme;
  choice: ThemeChoice;
  /** Flips what shows now; a theme that followed the desktop stops following it. */
  toggleTheme: () => void;
  setChoice: (choice: ThemeChoice) => void;
};

const MainThemeContext = createContext<MainThemeState | null>(null);

export function MainThemeProvider({ children }: { children: ReactNode }) {
  const [choice, setChoice] = useState<ThemeChoice>(readStoredThemeChoice);
  const desktop = useDesktopColorScheme();
  const theme = resolveTheme(choice, desktop);

  // Also runs once at start, which rewrites a stored value that read as light.
  useEffect(() => storeThemeChoice(choice), [choice]);
  useEffect(() => applyDocumentTheme(theme), [theme]);

  const toggleTheme = () => setChoice(oppositeTheme(theme));
  return (
    <MainThemeContext.Provider value={{ theme, choice, toggleTheme, setChoice }}>{children}</MainThemeContext.Provider>
  );
}

export function useMainTheme(): MainThemeState {
  const state = useContext(MainThemeContext);
  if (!state) throw new Error("useMainTheme needs a MainThemeProvider around it.");
  return state;
}

/** The same, or null where no main window surrounds the component (tests of one page). */
export function useOptionalMainTheme(): MainThemeState | null {
  return useContext(MainThemeContext);
}
