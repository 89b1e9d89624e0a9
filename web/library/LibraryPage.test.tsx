import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { installFakeBridge, uninstallFakeBridge } from "../platform/testing/fakeBridge";
import type { SavedRecording } from "../recordings/types";
import { LibraryPage, type LibraryPageProps } from "./LibraryPage";
import { makeChapters, makeRecording } from "../recordings/testing";

afterEach(() => uninstallFakeBridge());

const three = () => [makeRecording({ id: "a" }), makeRecording({ id: "b" }), makeRecording({ id: "c" })];

function renderLibrary(props: Partial<LibraryPageProps> = {}) {
  const handlers = {
    onSelect: vi.fn(),
    onDelete: vi.fn(),
    onNewRecording: vi.fn(),
    onOpenInStudio: vi.fn(),
  };
  render(<LibraryPage recordings={three()} selectedId={null} {...handlers} {...props} />);
  return handlers;
}

function playerName() {
  return screen.getByRole("heading", { level: 2, name: /^Recording / }).textContent;
}

function activeRows() {
  return document.querySelectorAll(".recording-row--active");
}

/** The library as the shell wires it: selection here, deletion clearing it as the shell does. */
function WiredLibrary({ initial, selected = null }: { initial: SavedRecording[]; selected?: string | null }) {
  const [recordings, setRecordings] = useState(initial);
  const [selectedId, setSelectedId] = useState<string | null>(selected);
  return (
    <LibraryPage
      recordings={recordings}
      selectedId={selectedId}
      onSelect={setSelectedId}
      onDelete={(id) => {
        setRecordings((list) => list.filter((recording) => recording.id !== id));
        if (id === selectedId) setSelectedId(null);
      }}
      onNewRecording={() => {}}
      onOpenInStudio={() => {}}
    />
  );
}

describe("which recording is shown", () => {
  it.each([
    ["nothing selected", null, "Recording a"],
    ["a listed selection", "b", "Recording b"],
    ["a selection no longer listed", "gone", "Recording a"],
  ])("%s shows %s", (_, selectedId, shown) => {
    renderLibrary({ selectedId });
    expect(playerName()).toBe(shown);
    expect(activeRows()).toHaveLength(1);
    expect(within(activeRows()[0] as HTMLElement).getByText(shown)).toBeTruthy();
  });

  it("gives each recording a fresh player so no position carries over", async () => {
    render(<WiredLibrary initial={three()} />);
    const firstPlayer = document.querySelector(".recording-preview-player video");
    await userEvent.click(screen.getByRole("button", { name: "Preview Recording b" }));
    const secondPlayer = document.querySelector(".recording-preview-player video");
    expect(secondPlayer).not.toBe(firstPlayer);
    expect(secondPlayer?.getAttribute("src")).toBe("kavio-file://local/b.webm");
  });

  it.each([
    ["thumbnail", /^Preview Recording c$/],
    ["text", /^Recording c 01:05/],
  ])("pressing a row's %s selects it", async (_, name) => {
    const { onSelect } = renderLibrary();
    const list = screen.getByRole("list");
    await userEvent.click(within(list).getByRole("button", { name }));
    expect(onSelect).toHaveBeenCalledWith("c");
  });

  it("loads only metadata for the thumbnails", () => {
    renderLibrary();
    const thumbnails = document.querySelectorAll(".recording-row-thumb video");
    expect(thumbnails).toHaveLength(3);
    thumbnails.forEach((video) => expect(video.getAttribute("preload")).toBe("metadata"));
  });
});

describe("a large library", () => {
  const many = () => Array.from({ length: 10_000 }, (_, index) => makeRecording({ id: `r${index}` }));

  it("puts only the first rows in the page, each with one thumbnail, and counts all", () => {
    renderLibrary({ recordings: many() });
    const rows = within(screen.getByRole("list")).getAllByRole("listitem");
    expect(rows.length).toBeGreaterThan(0);
    expect(rows.length).toBeLessThanOrEqual(30);
    expect(document.querySelectorAll(".recording-row-thumb video")).toHaveLength(rows.length);
    expect(screen.getByText("10000 saved locally")).toBeTruthy();
  });

  it("shows a selected recording far down the list in the player", () => {
    renderLibrary({ recordings: many(), selectedId: "r9000" });
    expect(playerName()).toBe("Recording r9000");
  });
});

describe("deleting", () => {
  it("deletes at once from the row and from the player, without asking", async () => {
    const confirm = vi.spyOn(window, "confirm");
    const { onDelete } = renderLibrary({ selectedId: "b" });
    await userEvent.click(screen.getByRole("button", { name: "Delete Recording c" }));
    await userEvent.click(screen.getByRole("button", { name: "Delete" }));
    expect(onDelete.mock.calls).toEqual([["c"], ["b"]]);
    expect(confirm).not.toHaveBeenCalled();
  });

  it("moves the player to the first remaining recording when the shown one goes", async () => {
    render(<WiredLibrary initial={three()} selected="b" />);
    await userEvent.click(screen.getByRole("button", { name: "Delete" }));
    expect(playerName()).toBe("Recording a");
    expect(screen.queryByText("Recording b")).toBeNull();
  });

  it("shows the empty state after the last recording is deleted", async () => {
    render(<WiredLibrary initial={[makeRecording({ id: "only" })]} />);
    await userEvent.click(screen.getByRole("button", { name: "Delete Recording only" }));
    screen.getByRole("heading", { name: "No recordings yet" });
  });
});

describe("texts", () => {
  it.each([
    [0, null],
    [1, "1 chapter"],
    [3, "3 chapters"],
  ])("%i chapters read %s", (count, text) => {
    renderLibrary({ recordings: [makeRecording({ id: "a", chapters: makeChapters(count) })] });
    const chapterLine = document.querySelector(".recording-preview-chapters");
    expect(chapterLine?.textContent ?? null).toBe(text);
  });

  it("counts the recordings and gives the facts of the shown one", () => {
    renderLibrary();
    screen.getByText("3 saved on this computer · files do not appear on other devices");
    screen.getByText("3 saved locally");
    expect(document.querySelector(".recording-preview-facts")?.textContent).toMatch(/^01:05 · 12\.3 MB · .+/);
  });

  it.each([
    ["windows", "Reveal in Explorer"],
    ["linux", "Show in Folder"],
    ["macos", "Reveal in Finder"],
  ])("on %s the reveal button reads %s and reveals the file", async (platform, label) => {
    vi.resetModules();
    const { LibraryPage: FreshLibraryPage } = await import("./LibraryPage");
    const fake = installFakeBridge({
      commands: { get_platform: () => platform, reveal_recording: () => null },
    });
    render(
      <FreshLibraryPage
        recordings={three()}
        selectedId="b"
        onSelect={() => {}}
        onDelete={() => {}}
        onNewRecording={() => {}}
        onOpenInStudio={() => {}}
      />,
    );
    await userEvent.click(await screen.findByRole("button", { name: label }));
    expect(fake.argsOf("reveal_recording")).toEqual([{ filePath: "/home/ana/Mirelo/b.webm" }]);
  });
});

describe("leaving the library", () => {
  it("hands only the shown recording's id to the Studio and starts nothing for a new recording", async () => {
    const { onOpenInStudio, onNewRecording } = renderLibrary({ selectedId: "c" });
    await userEvent.click(screen.getByRole("button", { name: "Open in Studio" }));
    await userEvent.click(screen.getByRole("button", { name: "New recording" }));
    expect(onOpenInStudio.mock.calls).toEqual([["c"]]);
    expect(onNewRecording).toHaveBeenCalledTimes(1);
  });

  it("offers only the way to the recorder when the folder is empty", async () => {
    const { onNewRecording } = renderLibrary({ recordings: [] });
    screen.getByText(/Finished captures appear here as files on this computer/);
    expect(screen.getAllByRole("button")).toHaveLength(1);
    await userEvent.click(screen.getByRole("button", { name: "Start Recording" }));
    expect(onNewRecording).toHaveBeenCalledTimes(1);
  });
});

describe("chapters under the player", () => {
  it("lists each chapter with its time; choosing one seeks the player there and plays", async () => {
    const play = vi.spyOn(HTMLMediaElement.prototype, "play").mockResolvedValue(undefined);
    renderLibrary({ recordings: [makeRecording({ id: "a", chapters: makeChapters(3) })], selectedId: "a" });
    const list = screen.getByRole("list", { name: "Chapters" });
    expect(
      within(list)
        .getAllByRole("button")
        .map((button) => button.textContent),
    ).toEqual(["00:00Chapter 1", "00:01Chapter 2", "00:02Chapter 3"]);
    await userEvent.click(within(list).getByRole("button", { name: /Chapter 3/ }));
    const player = document.querySelector<HTMLVideoElement>(".recording-preview-player video")!;
    expect(player.currentTime).toBe(2);
    expect(play).toHaveBeenCalled();
    play.mockRestore();
  });
});
