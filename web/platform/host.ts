// Thin wrappers over the host bridge. Everything the front end asks of the host
// goes through here, so the same page also starts in an ordinary browser.
import { shellBridge } from "./bridge";
import { MAIN_WINDOW_LABEL } from "./windowRoles";

/** Error text of a host command called outside the host. */
export const NO_HOST_ERROR = "The Kavio host is not available.";

export function isInShell(): boolean {
  return shellBridge() !== undefined;
}

export function currentWindowLabel(): string {
  // An ordinary browser tab shows the main application.
  return shellBridge()?.label ?? MAIN_WINDOW_LABEL;
}

/**
 * Runs a host command. Rejects with the host's error text unchanged, or with
 * NO_HOST_ERROR outside the host; callers decide what a failure means.
 */
export function invokeHost<T>(command: string, args?: Record<string, unknown>): Promise<T> {
  const bridge = shellBridge();
  if (!bridge) return Promise.reject(NO_HOST_ERROR);
  return bridge.invoke<T>(command, args);
}

/** Opens a web address in the system browser, or in a new tab outside the host. */
export async function openExternal(url: string): Promise<void> {
  const bridge = shellBridge();
  if (bridge) {
    await bridge.opener.openUrl(url);
    return;
  }
  window.open(url, "_blank", "noopener,noreferrer");
}

/**
 * The URL under which the webview can load a local file. Outside the host no
 * one serves local files; a file: URL is the nearest thing a browser knows.
 */
export function fileUrlFor(path: string): string {
  const bridge = shellBridge();
  if (bridge) return bridge.fileUrl(path);
  const slashed = path.replace(/\\/g, "/");
  const absolute = slashed.startsWith("/") ? slashed : `/${slashed}`;
  return `file://${encodeURI(absolute).replace(/\?/g, "%3F").replace(/#/g, "%23")}`;
}

/** A failure as the text a caller shows or logs; host rejections already are text. */
export function errorText(reason: unknown): string {
  if (typeof reason === "string") return reason;
  if (reason instanceof Error) return reason.message;
  return String(reason);
}
