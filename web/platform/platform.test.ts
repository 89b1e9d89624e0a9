import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  bubbleBottomClearance,
  defaultSaveFolderText,
  hotkeyHint,
  platformFromUserAgent,
  platformFromWord,
  revealLabel,
  type Platform,
} from "./platform";
import { installFakeBridge, uninstallFakeBridge } from "./testing/fakeBridge";

// The cache lives for the module's lifetime, like a window's; each test gets a fresh one.
async function freshGetPlatform() {
  vi.resetModules();
  return (await import("./platform")).getPlatform;
}

afterEach(() => {
  uninstallFakeBridge();
  vi.restoreAllMocks();
});

describe("platform words", () => {
  it.each([
    ["Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36", "windows"],
    ["Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15", "macos"],
    ["Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36", "linux"],
    ["Mozilla/5.0 (X11; CrOS x86_64 14541.0.0)", "linux"],
    ["Windows and Mac both named", "windows"],
  ])("user agent %s reads as %s", (userAgent, platform) => {
    expect(platformFromUserAgent(userAgent)).toBe(platform);
  });

  it.each([
    ["windows", "windows"],
    ["macos", "macos"],
    ["linux", "linux"],
    ["freebsd", "linux"],
    ["Windows", "linux"],
  ])("host word %s reads as %s", (word, platform) => {
    expect(platformFromWord(word)).toBe(platform);
  });
});

describe("getPlatform inside the host", () => {
  let getPlatform: () => Promise<Platform>;
  beforeEach(async () => {
    getPlatform = await freshGetPlatform();
  });

  it("asks the host once and answers later calls from its cache", async () => {
    const fake = installFakeBridge({ commands: { get_platform: () => "windows" } });
    expect(await getPlatform()).toBe("windows");
    expect(await getPlatform()).toBe("windows");
    expect(fake.argsOf("get_platform")).toHaveLength(1);
  });

  it("takes an unknown host word as linux", async () => {
    installFakeBridge({ commands: { get_platform: () => "haiku" } });
    expect(await getPlatform()).toBe("linux");
  });

  it("does not cache a failure, so the next call asks again", async () => {
    let calls = 0;
    const fake = installFakeBridge({
      commands: {
        get_platform: () => {
          calls += 1;
          if (calls === 1) throw new Error("host busy");
          return "macos";
        },
      },
    });
    await expect(getPlatform()).rejects.toBe("host busy");
    expect(await getPlatform()).toBe("macos");
    expect(await getPlatform()).toBe("macos");
    expect(fake.argsOf("get_platform")).toHaveLength(2);
  });
});

describe("getPlatform in a browser", () => {
  it("reads the user agent once and keeps the answer", async () => {
    const getPlatform = await freshGetPlatform();
    const userAgent = vi.spyOn(navigator, "userAgent", "get");
    userAgent.mockReturnValue("Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)");
    expect(await getPlatform()).toBe("macos");
    userAgent.mockReturnValue("Mozilla/5.0 (Windows NT 10.0)");
    expect(await getPlatform()).toBe("macos");
  });
});

describe("platform texts", () => {
  it.each<[Platform | null, string, string]>([
    ["windows", "Reveal in Explorer", "Ctrl"],
    ["macos", "Reveal in Finder", "⌘"],
    ["linux", "Show in Folder", "Ctrl"],
    [null, "Reveal in Finder", "⌘"],
  ])("%s: reveal label %s, hotkey modifier %s", (platform, label, mod) => {
    expect(revealLabel(platform)).toBe(label);
    expect(hotkeyHint(platform)).toBe(
      `${mod}+Shift+R start · ${mod}+Shift+S stop · ${mod}+Shift+P pause · ${mod}+Shift+M chapter`,
    );
  });

  it.each<[Platform, string, number]>([
    ["windows", "%USERPROFILE%\\Videos\\Mirelo", 48],
    ["macos", "~/Movies/Mirelo", 56],
    ["linux", "~/Mirelo", 56],
  ])("%s: default folder %s, bubble clearance %i", (platform, folder, clearance) => {
    expect(defaultSaveFolderText(platform)).toBe(folder);
    expect(bubbleBottomClearance(platform)).toBe(clearance);
  });
});
