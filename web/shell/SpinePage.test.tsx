import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { MainThemeProvider } from "./MainTheme";
import type { RecordingEntry } from "./recordings";
import { SpinePage } from "./SpinePage";
import { fakeFileUrl, installFakeBridge, uninstallFakeBridge, type FakeCommand } from "./testing/fakeBridge";

const FOLDER = "C:\\Users\\ana\\Videos\\Mirelo";

function makeEntry(id: string, name: string): RecordingEntry {
  return {
    id,
    name,
    file_name: `${name}.webm`,
    file_path: `${FOLDER}\\${name}.webm`,
    duration: id === "a" ? "02:30" : "1:00:05",
    size_mb: id === "a" ? "12.3" : "480.0",
    date: "2026-03-01T10:20:30.456Z",
    chapters: [],
  };
}

function installHost(overrides: Record<string, FakeCommand> = {}) {
  return installFakeBridge({
    commands: {
      get_default_save_folder: () => FOLDER,
      list_recordings: () => [makeEntry("a", "Standup"), makeEntry("b", "Roadmap review")],
      get_platform: () => "windows",
      reveal_recording: () => null,
      ...overrides,
    },
  });
}

function renderPage() {
  return render(
    <MainThemeProvider>
      <SpinePage />
    </MainThemeProvider>,
  );
}

afterEach(() => {
  uninstallFakeBridge();
  window.localStorage.clear();
  vi.restoreAllMocks();
});

describe("SpinePage", () => {
  it("lists the default folder's recordings with their facts", async () => {
    const host = installHost();
    renderPage();

    const rows = within(await screen.findByRole("list", { name: "Recordings" })).getAllByRole("button");
    expect(rows.map((row) => row.querySelector(".spine-recording-name")?.textContent)).toEqual([
      "Standup",
      "Roadmap review",
    ]);
    expect(rows[0].textContent).toContain("02:30");
    expect(rows[0].textContent).toContain("12.3 MB");
    expect(rows[0].textContent).toContain("2026");
    expect(rows[1].textContent).toContain("480.0 MB");
    expect(host.argsOf("list_recordings")).toEqual([{ folder: FOLDER }]);
  });

  it("previews the first recording and switches the preview to the chosen row", async () => {
    installHost();
    const { container } = renderPage();
    await screen.findByRole("list", { name: "Recordings" });
    const video = () => container.querySelector("video");

    expect(video()?.getAttribute("src")).toBe(fakeFileUrl(`${FOLDER}\\Standup.webm`));
    expect(video()?.hasAttribute("controls")).toBe(true);

    await userEvent.click(screen.getByRole("button", { name: /Roadmap review/ }));

    expect(video()?.getAttribute("src")).toBe(fakeFileUrl(`${FOLDER}\\Roadmap review.webm`));
    expect(screen.getByRole("button", { name: /Roadmap review/ }).getAttribute("aria-current")).toBe("true");
    expect(screen.getByRole("button", { name: /Standup/ }).hasAttribute("aria-current")).toBe(false);
  });

  it("reveals the previewed recording with the platform's wording", async () => {
    const host = installHost();
    renderPage();

    await userEvent.click(await screen.findByRole("button", { name: "Reveal in Explorer" }));

    expect(host.argsOf("reveal_recording")).toEqual([{ filePath: `${FOLDER}\\Standup.webm` }]);
  });

  it("says so when the folder holds no recordings", async () => {
    installHost({ list_recordings: () => [] });
    const { container } = renderPage();
    await screen.findByText(/No recordings/);
    expect(container.querySelector(".spine-main")?.textContent).toBe(`No recordings in ${FOLDER} yet.`);
    expect(container.querySelector("video")).toBeNull();
  });

  it("shows why the recordings could not be loaded", async () => {
    installHost({
      list_recordings: () => {
        throw new Error("index parse error at line 2");
      },
    });
    renderPage();
    expect((await screen.findByRole("alert")).textContent).toBe(
      "Could not load the recordings: index parse error at line 2",
    );
  });

  it("shows the header and an empty state in an ordinary browser", () => {
    const { container } = renderPage();
    expect(container.querySelector(".spine-header")?.textContent).toBe("Kavio");
    expect(screen.getAllByRole("button").map((button) => button.getAttribute("aria-label"))).toEqual([
      "Switch to dark theme",
    ]);
    expect(container.querySelector(".spine-main")?.textContent).toBe(
      "Recordings appear here when Kavio runs as the desktop app.",
    );
  });
});
