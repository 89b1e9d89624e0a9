// The desktop's light/dark preference, asked of the host when the page starts
// and again whenever the window gets the focus back (the user may have
// changed it meanwhile). Outside the host the browser's own preference holds.
import { useEffect, useState } from "react";
import { shellBridge } from "./bridge";
import { desktopColorSchemeFromWord, type DesktopColorScheme } from "./theme";

function browserPreference(): DesktopColorScheme {
  if (typeof window.matchMedia !== "function") return "no-preference";
  if (window.matchMedia("(prefers-color-scheme: dark)").matches) return "dark";
  return window.matchMedia("(prefers-color-scheme: light)").matches ? "light" : "no-preference";
}

export function useDesktopColorScheme(): DesktopColorScheme {
  const [scheme, setScheme] = useState<DesktopColorScheme>("no-preference");
  useEffect(() => {
    const bridge = shellBridge();
    let current = true;
    const ask = () => {
      if (!bridge) return setScheme(browserPreference());
      bridge.colorScheme().then(
        (word) => current && setScheme(desktopColorSchemeFromWord(word)),
        (reason: unknown) => console.error("Could not read the desktop's colour scheme", reason),
      );
    };
    ask();
    window.addEventListener("focus", ask);
    return () => {
      current = false;
      window.removeEventListener("focus", ask);
    };
  }, []);
  return scheme;
}
