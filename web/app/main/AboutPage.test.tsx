import { render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { installFakeBridge, uninstallFakeBridge } from "../../platform/testing/fakeBridge";

afterEach(() => uninstallFakeBridge());

// The platform is asked once per page and kept, so each case loads the page afresh.
async function renderOn(platform: string) {
  vi.resetModules();
  const { AboutPage } = await import("./AboutPage");
  installFakeBridge({ commands: { get_platform: () => platform } });
  render(
    <AboutPage recordingCount={0} onOpenStudio={() => {}} onStartRecording={() => {}} onViewRecordings={() => {}} />,
  );
}

describe("about page by platform", () => {
  it("describes the Linux build without Mac, PC, menu bar or a retired guide", async () => {
    await renderOn("linux");
    expect(await screen.findByText(/native Linux edition of Kavio/)).toBeTruthy();
    const text = document.body.textContent ?? "";
    expect(text).toContain("Linux with X11 — Native app, this one");
    expect(text).toContain("tray icon plus global hotkeys");
    for (const foreign of ["Mac or PC", "menu bar", "macOS 11+", "Windows 10", "in-app guide"]) {
      expect(text).not.toContain(foreign);
    }
  });

  it.each(["macos", "windows"])("keeps the Mac and Windows wording on %s", async (platform) => {
    await renderOn(platform);
    expect(await screen.findByText(/native Mac and Windows edition of Kavio/)).toBeTruthy();
    const text = document.body.textContent ?? "";
    expect(text).toContain("your Mac or PC");
    expect(text).toContain("macOS 11+ — Native app");
    expect(text).toContain("The in-app guide is gone");
  });
});

// The About page shows the front end's version and the host, its package and
// its window title use the host's; a release that bumps one must bump both.
describe("the version", () => {
  it("is the same in the front end's manifest and the host's build", async () => {
    const { readFileSync } = await import("node:fs");
    const { dirname, resolve } = await import("node:path");
    const { version } = await import("../../package.json");
    const here = dirname(new URL(import.meta.url).pathname);
    const header = readFileSync(resolve(here, "../../../src/lib/app_config.h"), "utf8");
    expect(/kVersion = "([^"]+)"/.exec(header)?.[1]).toBe(version);
  });
});
