import type { Theme } from "./theme";

/**
 * Stands in for a floating window's page until that page is built: a
 * transparent root with the window's fixed theme and nothing on it.
 */
export function PlaceholderAuxPage({ theme }: { theme: Theme }) {
  return <div className="aux-placeholder" data-theme={theme} />;
}
