// Which operating system the window runs on, and the texts and sizes that
// depend on it. Asked once per window: the answer never changes while it runs.
import { invokeHost, isInShell } from "./host";

export type Platform = "windows" | "macos" | "linux";

type PlatformTraits = {
  revealLabel: string;
  /** Shown when the host cannot name the default save folder. */
  defaultSaveFolderText: string;
  modifierKey: string;
  /** Room kept free above the task bar or dock, physical pixels. */
  bubbleBottomClearance: number;
};

const PLATFORM_TRAITS: Record<Platform, PlatformTraits> = {
  windows: {
    revealLabel: "Reveal in Explorer",
    defaultSaveFolderText: "%USERPROFILE%\\Videos\\Mirelo",
    modifierKey: "Ctrl",
    bubbleBottomClearance: 48,
  },
  macos: {
    revealLabel: "Reveal in Finder",
    defaultSaveFolderText: "~/Movies/Mirelo",
    modifierKey: "⌘",
    bubbleBottomClearance: 56,
  },
  linux: {
    // Linux file managers (Files, Dolphin, Thunar) name it so.
    revealLabel: "Show in Folder",
    defaultSaveFolderText: "~/Mirelo",
    modifierKey: "Ctrl",
    bubbleBottomClearance: 56,
  },
};

const HOTKEY_HINT_TEMPLATE = "{mod}+Shift+R start · {mod}+Shift+S stop · {mod}+Shift+P pause · {mod}+Shift+M chapter";

/** Components still waiting for the answer show the Mac wording. */
const WAITING_PLATFORM: Platform = "macos";

let cachedPlatform: Platform | undefined;

/** Any answer other than the two named systems counts as "linux". */
export function platformFromWord(word: string): Platform {
  return word === "windows" || word === "macos" ? word : "linux";
}

export function platformFromUserAgent(userAgent: string): Platform {
  if (userAgent.includes("Windows")) return "windows";
  if (userAgent.includes("Mac")) return "macos";
  return "linux";
}

/**
 * Only an answer is cached: a failed host call leaves nothing behind, so the
 * next call asks again. Calls made before the first answer each ask.
 */
export async function getPlatform(): Promise<Platform> {
  if (cachedPlatform) return cachedPlatform;
  const platform = isInShell()
    ? platformFromWord(await invokeHost<string>("get_platform"))
    : platformFromUserAgent(navigator.userAgent);
  cachedPlatform = platform;
  return platform;
}

export function revealLabel(platform: Platform | null): string {
  return PLATFORM_TRAITS[platform ?? WAITING_PLATFORM].revealLabel;
}

export function hotkeyHint(platform: Platform | null): string {
  const modifierKey = PLATFORM_TRAITS[platform ?? WAITING_PLATFORM].modifierKey;
  return HOTKEY_HINT_TEMPLATE.replace(/\{mod\}/g, modifierKey);
}

export function defaultSaveFolderText(platform: Platform): string {
  return PLATFORM_TRAITS[platform].defaultSaveFolderText;
}

export function bubbleBottomClearance(platform: Platform): number {
  return PLATFORM_TRAITS[platform].bubbleBottomClearance;
}
