import { Moon, Sun } from "lucide-react";
import { useMainTheme } from "./MainTheme";

const TOGGLE_TEXTS = {
  light: { label: "Switch to dark theme", tooltip: "Dark theme" },
  dark: { label: "Switch to light theme", tooltip: "Light theme" },
} as const;

/** The light/dark switch of the main window's header. */
export function ThemeToggle() {
  const { theme, toggleTheme } = useMainTheme();
  const texts = TOGGLE_TEXTS[theme];
  return (
    <button
      type="button"
      className="theme-toggle"
      data-mode={theme}
      aria-label={texts.label}
      title={texts.tooltip}
      onClick={toggleTheme}
    >
      <span className="theme-toggle-track" aria-hidden="true">
        <span className="theme-toggle-thumb" />
        <Sun className="theme-toggle-icon theme-toggle-icon--sun" size={13} strokeWidth={2.25} />
        <Moon className="theme-toggle-icon theme-toggle-icon--moon" size={13} strokeWidth={2.25} />
      </span>
    </button>
  );
}
