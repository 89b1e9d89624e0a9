import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { makeRecording } from "../../../recordings/testing";
import { HeaderActionsSlotProvider, useRegisterHeaderActionsSlot } from "../../../ui/HeaderActionsSlot";
import type { SavedRecording } from "../../../recordings/types";
import { freshIndexedDbForEachTest } from "../../persistence/testing";
import { StudioScreen } from "./StudioScreen";

freshIndexedDbForEachTest();

/** Stands in for the window header's actions container. */
function HeaderSlot() {
  return <div data-testid="header-slot" ref={useRegisterHeaderActionsSlot()} />;
}

const onBackToLibrary = vi.fn();
const onRecord = vi.fn();

function studio(recordings: readonly SavedRecording[], selectedId: string | null) {
  return (
    <HeaderActionsSlotProvider>
      <HeaderSlot />
      <StudioScreen
        recordings={recordings}
        selectedId={selectedId}
        saveFolder="/home/ana/Kavio"
        onBackToLibrary={onBackToLibrary}
        onRecord={onRecord}
        onExported={vi.fn()}
      />
    </HeaderActionsSlotProvider>
  );
}

function resizeWindow(width: number) {
  act(() => {
    window.innerWidth = width;
    window.dispatchEvent(new Event("resize"));
  });
}

const headerSlot = () => within(screen.getByTestId("header-slot"));
const toolRail = () => within(screen.getByRole("navigation", { name: "Studio tools" }));
const previewVideo = () => document.querySelector("video")!;

async function openEditor(recording = makeRecording({ id: "a", name: "Demo take", duration: "01:05" })) {
  const view = render(studio([recording], recording.id));
  await screen.findByRole("heading", { name: recording.name });
  return view;
}

function setVideo(property: "currentTime" | "duration", value: number) {
  Object.defineProperty(previewVideo(), property, { configurable: true, writable: true, value });
}

beforeEach(() => {
  onBackToLibrary.mockReset();
  onRecord.mockReset();
  resizeWindow(1280);
});

// Each test mounts the whole editor with its panels over IndexedDB, which on a
// busy machine takes longer than the default five seconds.
describe("StudioScreen", { timeout: 20_000 }, () => {
  it("without a selected recording shows the empty Studio, where only the ways out act", async () => {
    render(studio([makeRecording({ id: "a" })], null));
    screen.getByRole("heading", { name: "Untitled project" });
    screen.getByText("Saved locally");
    expect(screen.getAllByText("1920 × 1080")).toHaveLength(2);
    expect(headerSlot().getByRole("button", { name: "Export Video" })).toHaveProperty("disabled", true);
    expect(screen.getByRole("slider", { name: "Seek playback" }).closest("[inert]")).not.toBeNull();
    expect(document.querySelector("video")).toBeNull();

    await userEvent.click(screen.getByRole("button", { name: "Open library" }));
    await userEvent.click(screen.getByRole("button", { name: "Record video" }));
    expect(onBackToLibrary).toHaveBeenCalledTimes(1);
    expect(onRecord).toHaveBeenCalledTimes(1);
  });

  it.each([
    [null, ["Open your library and choose a recording to edit.", "Or record a new video from the home page."]],
    [
      "a",
      [
        "Press S or use Split to cut at the playhead.",
        "Drag the handles on a timeline section to trim.",
        "Drag clips to reorder playback. Alt+←/→ moves the selected clip. Delete removes a clip and its overlays.",
        "Drag text, elements, captions, and media clips directly on the preview.",
        "Drag overlay edges on the timeline to adjust timing. Arrow keys nudge selection.",
        "Import files in Media, then add them to the timeline at the playhead.",
        "Export saves a new recording and keeps the original.",
      ],
    ],
  ])("with the selection %s, Help toggles its tips in order", async (selectedId, tips) => {
    render(studio([makeRecording({ id: "a" })], selectedId));
    const help = await headerSlot().findByRole("button", { name: "Help" });
    expect(screen.queryByRole("list", { name: "Help" })).toBeNull();
    await userEvent.click(help);
    const shown = within(screen.getByRole("list", { name: "Help" })).getAllByRole("listitem");
    expect(shown.map((tip) => tip.textContent)).toEqual(tips);
    await userEvent.click(help);
    expect(screen.queryByRole("list", { name: "Help" })).toBeNull();
  });

  it("shows Recording not found for a selected id the library does not list", async () => {
    render(studio([makeRecording({ id: "a" })], "gone"));
    screen.getByText("Recording not found");
    screen.getByText("This recording is not in your library on this browser.");
    await userEvent.click(screen.getByRole("button", { name: "Back to library" }));
    expect(onBackToLibrary).toHaveBeenCalledTimes(1);
  });

  it("opens the editor on the recording after Loading studio…", async () => {
    render(studio([makeRecording({ id: "a", name: "Demo take" })], "a"));
    screen.getByText("Loading studio…");
    await screen.findByRole("heading", { name: "Demo take" });
    expect(previewVideo().getAttribute("src")).toBe("kavio-file://local/a.webm");
    headerSlot().getByRole("button", { name: "Help" });
  });

  it("starts from the listed 01:05 as D = 65 until the video reports its own duration", async () => {
    await openEditor();
    screen.getByText("00:00 / 01:05");
    setVideo("currentTime", 62);
    await userEvent.click(toolRail().getByRole("button", { name: "Text" }));
    await userEvent.click(screen.getByRole("button", { name: "Add text at playhead" }));
    expect(screen.getByRole("spinbutton", { name: "End" })).toHaveProperty("value", "65.0");

    setVideo("duration", 70.4);
    fireEvent.loadedMetadata(previewVideo());
    await screen.findByText("01:02 / 01:10");
  });

  it("seeks from the slider and skips by 5 seconds, never before the start or past the end", async () => {
    await openEditor();
    setVideo("currentTime", 0);
    const skipBack = screen.getByRole("button", { name: "Skip back 5 seconds" });
    const skipForward = screen.getByRole("button", { name: "Skip forward 5 seconds" });
    await userEvent.click(skipForward);
    screen.getByText("00:05 / 01:05");
    await userEvent.click(skipBack);
    await userEvent.click(skipBack);
    screen.getByText("00:00 / 01:05");

    fireEvent.change(screen.getByRole("slider", { name: "Seek playback" }), { target: { value: "62.5" } });
    screen.getByText("01:02 / 01:05");
    await userEvent.click(skipForward);
    expect(previewVideo().currentTime).toBe(65);
  });

  it("ignores a duration the video cannot tell", async () => {
    await openEditor();
    setVideo("duration", Infinity);
    fireEvent.loadedMetadata(previewVideo());
    screen.getByText("00:00 / 01:05");
  });

  it("offers Safe zones and the vertical note only for 9:16, and labels the frame size", async () => {
    await openEditor();
    expect(screen.queryByRole("button", { name: "Safe zones" })).toBeNull();
    await userEvent.click(screen.getByRole("button", { name: "Aspect ratio" }));
    await userEvent.click(screen.getByRole("option", { name: "9:16 Vertical" }));
    screen.getByRole("button", { name: "Safe zones" });
    screen.getByText("Best with a vertical recording. Landscape clips are only cropped or letterboxed.");
    expect(screen.getAllByText("1080 × 1920")).toHaveLength(2);
  });

  it("in a window 800 px wide opens the chosen tool as a sheet, which widening past 840 px closes", async () => {
    resizeWindow(800);
    await openEditor();
    expect(screen.queryByRole("dialog")).toBeNull();
    await userEvent.click(toolRail().getByRole("button", { name: "Chapters" }));
    const sheet = screen.getByRole("dialog", { name: "Chapters" });
    within(sheet).getByRole("button", { name: "Close panel" });

    resizeWindow(900);
    expect(screen.queryByRole("dialog")).toBeNull();
    resizeWindow(800);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("between 840 and 1100 px keeps the tool panel inline and opens only the inspector as a sheet", async () => {
    resizeWindow(1000);
    await openEditor();
    expect(screen.queryByRole("tab", { name: "Video" })).toBeNull();
    await userEvent.click(toolRail().getByRole("button", { name: "Chapters" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    screen.getByRole("button", { name: "Add chapter at playhead" });

    await userEvent.click(screen.getByRole("button", { name: "Properties" }));
    within(screen.getByRole("dialog", { name: "Properties" })).getByRole("tab", { name: "Video" });
    resizeWindow(1200);
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.queryByRole("button", { name: "Properties" })).toBeNull();
    screen.getByRole("tab", { name: "Video" });
  });

  it.each([
    ["the backdrop", 800, () => userEvent.click(screen.getAllByRole("button", { name: "Close panel" })[0])],
    ["Escape on a narrow window", 800, () => userEvent.keyboard("{Escape}")],
    ["Escape between 840 and 1100 px", 1000, () => userEvent.keyboard("{Escape}")],
  ])("opens the inspector from Properties and closes it from %s", async (_how, width, close) => {
    resizeWindow(width);
    await openEditor();
    const properties = screen.getByRole("button", { name: "Properties" });
    await userEvent.click(properties);
    expect(screen.getByRole("dialog", { name: "Properties" }).contains(document.activeElement)).toBe(true);
    await close();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(document.activeElement).toBe(properties);
  });

  it("on a narrow window Escape closes an open choice list in a sheet first, then the sheet", async () => {
    resizeWindow(800);
    await openEditor();
    await userEvent.click(screen.getByRole("button", { name: "Properties" }));
    await userEvent.click(screen.getByRole("button", { name: "Speed" }));
    screen.getByRole("listbox", { name: "Speed" });
    await userEvent.keyboard("{Escape}");
    expect(screen.queryByRole("listbox")).toBeNull();
    screen.getByRole("dialog", { name: "Properties" });
    await userEvent.keyboard("{Escape}");
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("leaves the sections alone while the export dialog is open: Delete and Ctrl+Z do nothing", async () => {
    await openEditor();
    setVideo("currentTime", 30);
    await userEvent.keyboard("s");
    expect(document.querySelectorAll("[data-segment-block]")).toHaveLength(2);
    await userEvent.click(headerSlot().getByRole("button", { name: "Export Video" }));
    const dialog = within(screen.getByRole("dialog", { name: "Export edited video" }));
    dialog.getByRole("button", { name: "Cancel" }).focus();
    await userEvent.keyboard("{Delete}{Control>}z{/Control}");
    expect(document.querySelectorAll("[data-segment-block]")).toHaveLength(2);
  });

  it("opens the export dialog from Export Video with the edited name, and Cancel closes it", async () => {
    await openEditor();
    const exportButton = headerSlot().getByRole("button", { name: "Export Video" });
    expect(exportButton).toHaveProperty("disabled", false);
    await userEvent.click(exportButton);
    const dialog = within(screen.getByRole("dialog", { name: "Export edited video" }));
    expect(dialog.getByRole("textbox", { name: "Exported name" })).toHaveProperty("value", "Demo take (Edited)");
    await userEvent.click(dialog.getByRole("button", { name: "Cancel" }));
    expect(screen.queryByRole("dialog", { name: "Export edited video" })).toBeNull();
  });

  it("gives every recording a fresh page", async () => {
    const recordings = [makeRecording({ id: "a" }), makeRecording({ id: "b" })];
    const view = render(studio(recordings, "a"));
    await screen.findByRole("heading", { name: "Recording a" });
    await userEvent.click(toolRail().getByRole("button", { name: "Captions" }));

    view.rerender(studio(recordings, "b"));
    await screen.findByRole("heading", { name: "Recording b" });
    expect(toolRail().getByRole("button", { name: "Media" }).getAttribute("aria-pressed")).toBe("true");
    expect(toolRail().getByRole("button", { name: "Captions" }).getAttribute("aria-pressed")).toBe("false");
  });
});
