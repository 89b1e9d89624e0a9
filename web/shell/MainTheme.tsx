// The main window's theme as shared state: the toggle in the header flips it,
// and the main page's root carries it so the whole window changes together.
import { createContext, useContext, useEffect, useState, type ReactNode } from "react";
import { applyDocumentTheme, oppositeTheme, readStoredTheme, storeTheme, type Theme } from "./theme";

type MainThemeState = { theme: Theme; toggleTheme: () => void };

const MainThemeContext = createContext<MainThemeState | null>(null);

export function MainThemeProvider({ children }: { children: ReactNode }) {
  const [theme, setTheme] = useState<Theme>(readStoredTheme);

  // Also runs once at start, which rewrites a stored value that read as light.
  useEffect(() => {
    storeTheme(theme);
    applyDocumentTheme(theme);
  }, [theme]);

  const toggleTheme = () => setTheme(oppositeTheme);
  return (
    <MainThemeContext.Provider value={{ theme, toggleTheme }}>{children}</MainThemeContext.Provider>
  );
}

export function useMainTheme(): MainThemeState {
  const state = useContext(MainThemeContext);
  if (!state) throw new Error("useMainTheme needs a MainThemeProvider around it.");
  return state;
}
