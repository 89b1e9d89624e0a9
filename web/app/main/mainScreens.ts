// The main window's screens and how navigation and recordings move between
// them. Pure, so the rules can be checked without rendering the window.
export type MainScreen = "record" | "recordings" | "studio" | "about";

export type MainSelection = { screen: MainScreen; selectedId: string | null };

/**
 * The header's navigation. A recording locks it; the Studio reached this way
 * opens empty; the library never opens on nothing when it has something.
 */
export function navigateTo(
  current: MainSelection,
  screen: MainScreen,
  busy: boolean,
  recordingIds: readonly string[],
): MainSelection {
  if (busy) return current;
  if (screen === "studio") return { screen, selectedId: null };
  if (screen === "recordings" && current.selectedId === null && recordingIds.length > 0) {
    return { screen, selectedId: recordingIds[0] };
  }
  return { ...current, screen };
}

/** A running recording keeps the recorder mounted whatever screen was chosen. */
export function visibleScreen(screen: MainScreen, busy: boolean): MainScreen {
  return busy ? "record" : screen;
}
