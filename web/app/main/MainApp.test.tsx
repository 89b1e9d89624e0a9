import { act, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useSyncExternalStore } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { makeRecording } from "../../recordings/testing";
import { PREFERENCES_STORAGE_KEY, type RecordingPreferences } from "../../recorder/preferences/preferences";
import { MainThemeProvider } from "../../ui/MainTheme";
import { APP_COMMAND_EVENT } from "../../recorder/protocol/types";
import { installFakeBridge, uninstallFakeBridge, type FakeWindowState } from "../../platform/testing/fakeBridge";
import { HeaderActionsSlotProvider } from "../../ui/HeaderActionsSlot";
import { MainApp } from "./MainApp";
import { createFakeController, type FakeController } from "./testing";

const controllerHolder = vi.hoisted(() => ({ current: null as FakeController | null }));

vi.mock("../../recorder/controller/useRecordingController", () => ({
  useRecordingController: (_saveFolder: string, onRecordingReady: FakeController["onRecordingReady"]) => {
    const fake = controllerHolder.current!;
    fake.onRecordingReady = onRecordingReady;
    return useSyncExternalStore(
      (listener) => {
        fake.listeners.add(listener);
        return () => fake.listeners.delete(listener);
      },
      () => fake.view,
    );
  },
}));

const ALL_WINDOWS = { main: { visible: true }, "control-pill": {}, "bubble-preview": {} };
let controller: FakeController;

function renderApp({
  preferences = {},
  windows = ALL_WINDOWS as Record<string, Partial<FakeWindowState>>,
}: { preferences?: Partial<RecordingPreferences>; windows?: Record<string, Partial<FakeWindowState>> } = {}) {
  window.localStorage.setItem(
    PREFERENCES_STORAGE_KEY,
    JSON.stringify({ saveFolder: "/home/ana/Mirelo", ...preferences }),
  );
  const fake = installFakeBridge({
    windows,
    commands: {
      get_platform: () => "linux",
      ensure_save_folder: () => null,
      list_capture_sources: () => [],
    },
  });
  render(
    <MainThemeProvider>
      <HeaderActionsSlotProvider>
        <MainApp />
      </HeaderActionsSlotProvider>
    </MainThemeProvider>,
  );
  return fake;
}

const recordings = () => [makeRecording({ id: "a" }), makeRecording({ id: "b" }), makeRecording({ id: "c" })];
const nav = () => screen.getByRole("navigation", { name: "Main navigation" });
const navTo = (name: RegExp | string) => userEvent.click(within(nav()).getByRole("button", { name }));
const playerName = () => document.querySelector(".recording-preview-name")?.textContent;
const setController = (fields: Parameters<FakeController["set"]>[0]) => act(() => controller.set(fields));

beforeEach(() => {
  controller = createFakeController();
  controllerHolder.current = controller;
  vi.spyOn(console, "error").mockImplementation(() => {});
});

afterEach(() => {
  uninstallFakeBridge();
  window.localStorage.clear();
  vi.restoreAllMocks();
});

describe("screens and navigation", () => {
  it("starts on the recorder", () => {
    renderApp();
    screen.getByText("Choose what to record");
    expect(within(nav()).getByRole("button", { name: "Record" }).getAttribute("aria-current")).toBe("page");
  });

  it("Studio from the header opens the empty Studio with its header slot, and leads back to the library", async () => {
    renderApp();
    await navTo("Studio");
    screen.getByText("Add a video to get started");
    expect(document.querySelector(".window-chrome-actions")).not.toBeNull();
    await userEvent.click(screen.getByRole("button", { name: "Open library" }));
    screen.getByRole("heading", { name: "No recordings yet" });
    expect(document.querySelector(".window-chrome-actions")).toBeNull();
  });

  it("Open in Studio from the library opens the Studio on that recording", async () => {
    controller.view = { ...controller.view, recordings: recordings() };
    renderApp();
    await navTo(/^Recordings/);
    await userEvent.click(screen.getByRole("button", { name: "Open in Studio" }));
    await screen.findByRole("heading", { name: "Recording a" });
    expect(screen.queryByText("Add a video to get started")).toBeNull();
  });

  it.each([
    ["the header navigation", () => navTo("Studio")],
    [
      "the about page",
      async () => {
        await navTo("About");
        await userEvent.click(screen.getByRole("button", { name: "Open Studio" }));
      },
    ],
  ])(
    "the Studio reached from %s is empty even with a recording selected in the library",
    async (_from, reachStudio) => {
      controller.view = { ...controller.view, recordings: recordings() };
      renderApp();
      await navTo(/^Recordings/);
      await reachStudio();
      screen.getByRole("heading", { name: "Untitled project" });
      screen.getByText("Add a video to get started");
    },
  );

  it("Recordings with nothing selected selects the first, which stays shown when the list reorders", async () => {
    controller.view = { ...controller.view, recordings: recordings() };
    renderApp();
    await navTo("Recordings, 3");
    setController({ recordings: [makeRecording({ id: "c" }), makeRecording({ id: "a" })] });
    expect(playerName()).toBe("Recording a");
  });

  it("opens the library on a freshly saved recording", async () => {
    renderApp();
    const saved = makeRecording({ id: "new", name: "Recording new" });
    setController({ recordings: [makeRecording({ id: "old" }), saved] });
    act(() => controller.onRecordingReady!(saved));
    expect(playerName()).toBe("Recording new");
  });

  it("deleting the selected recording clears the selection at once", async () => {
    controller.view = { ...controller.view, recordings: recordings() };
    renderApp();
    await navTo(/^Recordings/);
    await userEvent.click(screen.getByRole("button", { name: "Preview Recording b" }));
    await userEvent.click(screen.getByRole("button", { name: "Delete" }));
    expect(controller.view.deleteRecording).toHaveBeenCalledWith("b");
    // The controller has not answered yet; the player already falls back to the first recording.
    expect(playerName()).toBe("Recording a");
  });

  it.each([
    [3, "View recordings (3)"],
    [0, null],
  ])("the about screen with %i recordings offers %s", async (count, label) => {
    controller.view = { ...controller.view, recordings: recordings().slice(0, count) };
    renderApp();
    await navTo("About");
    const actions = screen.getAllByRole("button").map((button) => button.textContent);
    expect(actions.filter((text) => text?.startsWith("View recordings"))).toEqual(label ? [label] : []);
  });
});

describe("during a recording", () => {
  it("locks navigation but Docs and keeps the recorder mounted, hidden and inert", async () => {
    controller.view = { ...controller.view, recordings: recordings() };
    renderApp();
    await navTo(/^Recordings/);
    setController({ state: "recording" });

    const disabled = within(nav())
      .getAllByRole("button")
      .filter((button) => (button as HTMLButtonElement).disabled)
      .map((button) => button.textContent?.replace(/\d+$/, ""));
    expect(disabled).toEqual(["Record", "Recordings", "Studio", "About"]);
    const main = document.querySelector("main")!;
    expect(main.classList.contains("app-main--busy")).toBe(true);
    expect(main.hasAttribute("inert")).toBe(true);
    expect(main.textContent).toContain("Choose what to record");

    setController({ state: "idle" });
    expect(playerName()).toBe("Recording a");
  });

  it("shows the camera view for a webcam recording, with the next chapter's label", async () => {
    renderApp({ preferences: { presenterStyle: "webcam", camera: true } });
    setController({ state: "countdown", countdown: 2 });
    screen.getByText("Starting in 2");
    expect(screen.queryByRole("button", { name: "Add chapter" })).toBeNull();

    setController({ state: "recording", chapters: [{ id: "1", label: "Chapter 1", time: 0, timestamp: "00:00" }] });
    await userEvent.click(screen.getByRole("button", { name: "Add chapter" }));
    expect(controller.view.addChapter).toHaveBeenCalledWith("Chapter 2");
  });

  it("with no control pill shows the notice and the in-window controls", async () => {
    renderApp({ windows: { main: { visible: true }, "bubble-preview": {} } });
    setController({ state: "recording", elapsed: 65_000 });
    await screen.findByText("Floating controls are unavailable. Use the recording controls in this window.");
    screen.getByRole("status", { name: "Recording in progress" });
    screen.getByText("01:05");
    await userEvent.click(screen.getByRole("button", { name: "Finish" }));
    expect(controller.view.stop).toHaveBeenCalled();
  });

  it("with the notice shown during a bubble recording, paints the bubble into the video", async () => {
    renderApp({
      preferences: { presenterStyle: "bubble", camera: true },
      windows: { main: { visible: true }, "control-pill": {} },
    });
    setController({ state: "recording", presenterBubbleRequested: true });
    await screen.findByText(/Floating controls are unavailable/);
    await waitFor(() => expect(controller.view.setLiveOverlayVisible).toHaveBeenLastCalledWith(false));
  });

  it("with every window in place leaves the bubble to the floating window", async () => {
    const fake = renderApp({ preferences: { presenterStyle: "bubble", camera: true } });
    setController({ state: "recording", presenterBubbleRequested: true });
    await waitFor(() => expect(fake.windows["bubble-preview"].visible).toBe(true));
    expect(screen.queryByText(/Floating controls are unavailable/)).toBeNull();
    expect(controller.view.setLiveOverlayVisible).not.toHaveBeenCalledWith(false);
  });
});

describe("starting and errors", () => {
  it("starts from the page with the preferences and no native source when none is listed", async () => {
    renderApp();
    await userEvent.click(screen.getByRole("button", { name: "Start Recording" }));
    expect(controller.view.setLiveOverlayVisible).toHaveBeenLastCalledWith(true);
    expect(controller.view.start).toHaveBeenCalledWith(
      expect.objectContaining({ source: "screen", saveFolder: "/home/ana/Mirelo", nativeSourceId: null }),
    );
  });

  it("starts from the tray's command only when a recording can start", async () => {
    const fake = renderApp();
    await act(() => fake.bridge.emit(APP_COMMAND_EVENT, { command: "start-recording" }));
    expect(controller.view.start).toHaveBeenCalledTimes(1);
    setController({ state: "recording" });
    await act(() => fake.bridge.emit(APP_COMMAND_EVENT, { command: "start-recording" }));
    expect(controller.view.start).toHaveBeenCalledTimes(1);
  });

  it("makes sure the save folder exists", async () => {
    const fake = renderApp();
    await waitFor(() => expect(fake.argsOf("ensure_save_folder")).toEqual([{ folder: "/home/ana/Mirelo" }]));
  });

  it.each([
    ["deleteFailed", "Could not delete that recording."],
    ["somethingNew", "Something went wrong."],
  ])("shows the %s error as %s", (error, message) => {
    controller.view = { ...controller.view, error: error as never };
    renderApp();
    expect(screen.getByRole("alert").textContent).toBe(message);
  });
});
