// The about page's sentences that depend on the system the app runs on. The
// Linux build describes itself; the Mac and Windows editions keep theirs.
import type { Platform } from "../../platform/platform";

export type AboutPlatformTexts = {
  /** After "…documented on {site}." */
  docsNote: string | null;
  /** "Where Kavio lives", before the sentence about the browser version. */
  whereItSaves: string;
  /** Editions listed with their status, before the web companion. */
  editions: readonly { name: string; status: string }[];
  /** "This project", with {app} and {former} filled in by the page. */
  project: string;
};

const MAC_AND_WINDOWS: AboutPlatformTexts = {
  docsNote: "The in-app guide is gone so we only maintain one set of docs.",
  whereItSaves: "This desktop app saves .webm files on your Mac or PC and edits them in Kavio Studio.",
  editions: [
    { name: "macOS 11+", status: "Native app" },
    { name: "Windows 10 / 11", status: "Native app" },
  ],
  project:
    "{app} is the native Mac and Windows edition of Kavio. Record locally, keep a library on disk, and use the " +
    "menu bar or tray plus global hotkeys while you work in other apps. Nothing is uploaded. {app} was formerly {former}.",
};

const LINUX: AboutPlatformTexts = {
  docsNote: null,
  whereItSaves: "This desktop app saves .webm files on this computer and edits them in Kavio Studio.",
  editions: [{ name: "Linux with X11", status: "Native app, this one" }],
  project:
    "{app} is the native Linux edition of Kavio, for X11 desktops. Record locally, keep a library on disk, and use " +
    "the tray icon plus global hotkeys while you work in other apps. Nothing is uploaded. {app} was formerly {former}.",
};

/** While the platform is still being asked, the Mac wording shows, as everywhere else in the app. */
export function aboutPlatformTexts(platform: Platform | null): AboutPlatformTexts {
  return platform === "linux" ? LINUX : MAC_AND_WINDOWS;
}
