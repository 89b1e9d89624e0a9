import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeBridge, uninstallFakeBridge, type FakeCommand } from "../../platform/testing/fakeBridge";
import { PRODUCT_LINKS } from "../../ui/productLinks";
import type { RecordingPreferences } from "../preferences/preferences";
import { LISTING_FAILED_HINT, LOOKING_HINT, NO_TARGETS_HINT } from "./captureTargetListing";
import { makeMediaDevices, makeStream, tracksOf } from "../testing/fakeMedia";
import { deferred, newPageRecord, RecorderPageHarness, tile } from "./testing";

type Listing = ReturnType<typeof deferred<unknown>>;

let listings: { kind: string; answer: Listing }[];

/** Every listing waits for the test to answer it. */
function bridgeWith(commands: Record<string, FakeCommand> = {}) {
  listings = [];
  return installFakeBridge({
    commands: {
      get_platform: () => "linux",
      get_default_save_folder: () => "/home/ana/Mirelo",
      list_capture_sources: ({ kind }) => {
        const answer = deferred<unknown>();
        listings.push({ kind: String(kind), answer });
        return answer.promise;
      },
      ...commands,
    },
  });
}

/** Host calls cross an asynchronous boundary, so the listing may not have arrived yet. */
async function answerListing(index: number, result: unknown[] | Error) {
  await waitFor(() => expect(listings[index]).toBeDefined());
  await act(async () => {
    if (result instanceof Error) listings[index].answer.reject(result);
    else listings[index].answer.resolve(result);
  });
}

function renderPage(initial: Partial<RecordingPreferences> = { saveFolder: "/home/ana/Mirelo" }, selectedId = "") {
  const record = newPageRecord();
  const view = render(<RecorderPageHarness initial={initial} selectedId={selectedId} record={record} />);
  return { record, ...view };
}

const tiles = () => Array.from(document.querySelectorAll(".capture-target"));
const selectedTileName = () => document.querySelector(".capture-target--selected")?.textContent ?? null;

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});

afterEach(() => {
  uninstallFakeBridge();
  vi.restoreAllMocks();
});

describe("capture target listing", () => {
  it("shows the looking hint while listing, then the tiles with the first selected", async () => {
    bridgeWith();
    const { record } = renderPage();
    await screen.findByText(LOOKING_HINT);
    expect(listings.map((listing) => listing.kind)).toEqual(["screen"]);

    await answerListing(0, [tile("display:1", "Built-in"), tile("display:2", "Studio display")]);

    expect(screen.queryByText(LOOKING_HINT)).toBeNull();
    expect(tiles().map((button) => button.textContent)).toEqual(["Built-in", "Studio display"]);
    expect(record.selectedId).toBe("display:1");
    expect(selectedTileName()).toBe("Built-in");
  });

  it("keeps a selection that is still listed and lets a click choose another", async () => {
    bridgeWith();
    const { record } = renderPage(undefined, "display:2");
    await answerListing(0, [tile("display:1"), tile("display:2")]);
    expect(record.selections).toEqual([]);
    await userEvent.click(screen.getByRole("button", { name: "display:1" }));
    expect(record.selectedId).toBe("display:1");
  });

  it("with no browser window open says the picker will be used and selects nothing", async () => {
    bridgeWith();
    const { record } = renderPage({ saveFolder: "/f", captureTarget: "tab" }, "window:9");
    await answerListing(0, []);
    screen.getByText(NO_TARGETS_HINT);
    expect(record.selectedId).toBe("");
    expect(tiles()).toHaveLength(0);
  });

  it("on failure shows the permission hint, empties the tiles and keeps the selection", async () => {
    bridgeWith();
    const { record } = renderPage(undefined, "display:2");
    await answerListing(0, [tile("display:2")]);
    await userEvent.selectOptions(screen.getByLabelText("Display"), "Window");
    await answerListing(1, new Error("no permission"));
    screen.getByText(LISTING_FAILED_HINT);
    expect(tiles()).toHaveLength(0);
    expect(record.selectedId).toBe("display:2");
  });

  it("switching from screen to window selects the first window once the list arrives", async () => {
    bridgeWith();
    const { record } = renderPage();
    await answerListing(0, [tile("display:1")]);
    await userEvent.selectOptions(screen.getByLabelText("Display"), "Window");

    // The old tiles stay until the new list is in.
    expect(tiles().map((button) => button.textContent)).toEqual(["display:1"]);
    expect(record.selectedId).toBe("display:1");

    await answerListing(1, [tile("window:7", "Editor"), tile("window:8", "Terminal")]);
    expect(record.selectedId).toBe("window:7");
    expect(listings.map((listing) => listing.kind)).toEqual(["screen", "window"]);
  });

  it("after two quick changes shows only the later list, whatever order the answers come in", async () => {
    bridgeWith();
    const { record } = renderPage();
    await userEvent.selectOptions(screen.getByLabelText("Display"), "Window");
    await userEvent.selectOptions(screen.getByLabelText("Display"), "Browser window");

    await answerListing(2, [tile("window:3", "Browser")]);
    await answerListing(1, [tile("window:1", "Editor")]);
    await answerListing(0, [tile("display:1", "Screen")]);

    expect(tiles().map((button) => button.textContent)).toEqual(["Browser"]);
    expect(record.selections).toEqual(["window:3"]);
    expect(screen.queryByText(LOOKING_HINT)).toBeNull();
  });

  it("drops an answer that arrives after the page went away", async () => {
    bridgeWith();
    const { record, unmount } = renderPage();
    unmount();
    await answerListing(0, [tile("display:1")]);
    expect(record.selections).toEqual([]);
  });

  it("asks nothing in webcam-only and lists again when leaving it", async () => {
    bridgeWith();
    renderPage({ saveFolder: "/f", presenterStyle: "webcam", camera: true });
    await waitFor(() => expect(screen.queryByText(LOOKING_HINT)).toBeNull());
    expect(listings).toHaveLength(0);

    await userEvent.click(screen.getByRole("button", { name: /Screen Only/ }));
    expect(listings.map((listing) => listing.kind)).toEqual(["screen"]);
  });
});

describe("modes and choices", () => {
  it("marks the derived mode and patches the chosen mode's fields", async () => {
    bridgeWith();
    const { record } = renderPage();
    const modes = within(screen.getByRole("list", { name: "Recording modes" })).getAllByRole("button");
    expect(
      modes.map((mode) => [mode.querySelector(".mode-card-title")?.textContent, mode.getAttribute("aria-pressed")]),
    ).toEqual([
      ["Screen Only", "true"],
      ["Screen + Webcam", "false"],
      ["Screen + Audio", "false"],
      ["Webcam Only", "false"],
    ]);
    await userEvent.click(modes[2]);
    expect(record.preferences).toMatchObject({ systemAudio: true, presenterStyle: "off", camera: false });
    expect(modes[2].getAttribute("aria-pressed")).toBe("true");
  });

  it("in webcam-only keeps only the microphone choice and offers Low light", async () => {
    bridgeWith();
    const { record } = renderPage({ saveFolder: "/f", presenterStyle: "webcam", camera: true });
    expect(screen.queryByLabelText("Display")).toBeNull();
    expect(screen.queryByLabelText("System audio")).toBeNull();
    screen.getByLabelText("Microphone");
    expect(document.querySelector(".capture-targets")).toBeNull();

    await userEvent.click(screen.getByRole("button", { name: "Settings" }));
    await userEvent.click(screen.getByRole("button", { name: "Low light" }));
    expect(record.preferences.lowLight).toBe(true);
    expect(screen.getByRole("button", { name: "Low light" }).getAttribute("aria-pressed")).toBe("true");
    expect(screen.queryByRole("group", { name: "Bubble position" })).toBeNull();
  });

  it("stores the on/off choices as booleans", async () => {
    bridgeWith();
    const { record } = renderPage();
    await userEvent.selectOptions(screen.getByLabelText("Microphone"), "Off");
    await userEvent.selectOptions(screen.getByLabelText("System audio"), "On");
    expect(record.preferences).toMatchObject({ mic: false, systemAudio: true });
  });
});

describe("save folder and start", () => {
  it("a first run shows the host's default folder, stores it and enables the start", async () => {
    bridgeWith();
    const { record } = renderPage({});
    await userEvent.click(screen.getByRole("button", { name: "Settings" }));
    await screen.findByRole("button", { name: "/home/ana/Mirelo" });
    expect(record.preferences.saveFolder).toBe("/home/ana/Mirelo");
    await userEvent.click(screen.getByRole("button", { name: "Start Recording" }));
    expect(record.starts).toBe(1);
  });

  it("when the host cannot name it, shows the platform's place without storing it", async () => {
    bridgeWith({
      get_default_save_folder: () => {
        throw new Error("no profile");
      },
    });
    const { record } = renderPage({});
    await userEvent.click(screen.getByRole("button", { name: "Settings" }));
    await screen.findByRole("button", { name: "~/Mirelo" });
    expect(record.preferences.saveFolder).toBe("");
    expect((screen.getByRole("button", { name: "Start Recording" }) as HTMLButtonElement).disabled).toBe(false);
  });

  it("keeps a stored folder without asking the host", async () => {
    const fake = bridgeWith();
    renderPage({ saveFolder: "/data/videos" });
    await userEvent.click(screen.getByRole("button", { name: "Settings" }));
    screen.getByRole("button", { name: "/data/videos" });
    expect(fake.argsOf("get_default_save_folder")).toHaveLength(0);
  });

  it("cannot start while busy", () => {
    bridgeWith();
    const record = newPageRecord();
    render(<RecorderPageHarness initial={{ saveFolder: "/f" }} isBusy record={record} />);
    expect((screen.getByRole("button", { name: "Start Recording" }) as HTMLButtonElement).disabled).toBe(true);
  });
});

describe("settings popover", () => {
  it("closes on a press outside but not on a press inside", async () => {
    bridgeWith();
    renderPage({ saveFolder: "/f", presenterStyle: "bubble", camera: true });
    await userEvent.click(screen.getByRole("button", { name: "Settings" }));
    const popover = screen.getByRole("dialog", { name: "Settings" });
    fireEvent.mouseDown(popover);
    screen.getByRole("dialog", { name: "Settings" });
    fireEvent.mouseDown(document.body);
    expect(screen.queryByRole("dialog", { name: "Settings" })).toBeNull();
  });

  it("closes on Escape and gives the focus back to the gear", async () => {
    bridgeWith();
    renderPage({ saveFolder: "/f" });
    await userEvent.click(screen.getByRole("button", { name: "Settings" }));
    await userEvent.click(screen.getByLabelText("Quality"));
    await userEvent.keyboard("{Escape}");
    expect(screen.queryByRole("dialog", { name: "Settings" })).toBeNull();
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Settings" }));
  });

  it("sets the bubble corner, style and shape in screen-webcam", async () => {
    bridgeWith();
    const { record } = renderPage({ saveFolder: "/f", presenterStyle: "bubble", camera: true });
    await userEvent.click(screen.getByRole("button", { name: "Settings" }));
    const corners = screen.getByRole("group", { name: "Bubble position" });
    expect(within(corners).getByRole("button", { name: "bottom right" }).getAttribute("aria-pressed")).toBe("true");
    await userEvent.click(within(corners).getByRole("button", { name: "top left" }));
    await userEvent.selectOptions(screen.getByLabelText("Bubble style"), "Brand");
    await userEvent.selectOptions(screen.getByLabelText("Bubble shape"), "Squircle");
    await userEvent.selectOptions(screen.getByLabelText("Quality"), "720p");
    expect(record.preferences).toMatchObject({
      bubblePosition: "top-left",
      bubbleStyle: "brand",
      bubbleShape: "squircle",
      quality: "720p",
    });
  });

  it("opens the docs and the folder through the host", async () => {
    const fake = bridgeWith();
    renderPage({ saveFolder: "/data/videos" });
    await userEvent.click(screen.getByRole("button", { name: "Settings" }));
    await userEvent.click(screen.getByRole("button", { name: `Docs on ${PRODUCT_LINKS.siteName}` }));
    await userEvent.click(screen.getByRole("button", { name: "/data/videos" }));
    expect(fake.openedUrls).toEqual([PRODUCT_LINKS.docs]);
    expect(fake.openedPaths).toEqual(["/data/videos"]);
  });
});

describe("preview dialog", () => {
  const bubbleMode = { saveFolder: "/f", presenterStyle: "bubble", camera: true } as const;

  it("exists only in screen-webcam", () => {
    bridgeWith();
    renderPage();
    expect(screen.queryByRole("button", { name: "See preview" })).toBeNull();
  });

  it("describes the target and the bubble corner", async () => {
    bridgeWith();
    renderPage({ ...bubbleMode, captureTarget: "tab", bubblePosition: "top-left" });
    await userEvent.click(screen.getByRole("button", { name: "See preview" }));
    const dialog = screen.getByRole("dialog", { name: "Recording preview" });
    within(dialog).getByText("Browser window · Bubble · top left");
    within(screen.getByRole("group", { name: "Recording preview" })).getByText("Bubble · top left");
  });

  it.each([
    ["its close button", async () => userEvent.click(screen.getByRole("button", { name: "Close preview" }))],
    ["Escape", async () => userEvent.keyboard("{Escape}")],
    ["a click on the backdrop", async () => userEvent.click(document.querySelector(".preview-backdrop")!)],
  ])("closes with %s", async (_, close) => {
    bridgeWith();
    renderPage(bubbleMode);
    await userEvent.click(screen.getByRole("button", { name: "See preview" }));
    await close();
    expect(screen.queryByRole("dialog", { name: "Recording preview" })).toBeNull();
  });

  it("closes for good when the mode changes while it is open", async () => {
    bridgeWith();
    renderPage(bubbleMode);
    await userEvent.click(screen.getByRole("button", { name: "See preview" }));
    // The modal sits over the cards; a press on a card stands for any change of mode behind it.
    fireEvent.click(screen.getByRole("button", { name: /Screen Only/, hidden: true }));
    expect(screen.queryByRole("dialog", { name: "Recording preview" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: /Screen \+ Webcam/ }));
    expect(screen.queryByRole("dialog", { name: "Recording preview" })).toBeNull();
  });

  it("shows the chosen target's picture and the chosen camera, and lets the camera go on closing", async () => {
    const media = makeMediaDevices({
      camera: [() => makeStream("video")],
      devices: [
        { kind: "videoinput", deviceId: "built-in", label: "Integrated Camera" },
        { kind: "videoinput", deviceId: "usb-cam", label: "USB Webcam" },
      ],
    });
    vi.stubGlobal("navigator", { ...navigator, mediaDevices: media.mediaDevices });
    bridgeWith();
    renderPage({ ...bubbleMode, cameraDeviceId: "usb-cam" }, "display:1");
    await answerListing(0, [
      { id: "display:1", name: "Screen 1", kind: "display", thumbnail: "data:image/jpeg;base64,AA==" },
    ]);
    await userEvent.click(screen.getByRole("button", { name: "See preview" }));
    const stage = screen.getByRole("group", { name: "Recording preview" });
    expect(stage.querySelector("img")?.getAttribute("src")).toBe("data:image/jpeg;base64,AA==");
    await waitFor(() => expect(stage.querySelector("video")).not.toBeNull());
    expect(media.calls.camera[0].video).toMatchObject({ deviceId: { exact: "usb-cam" } });

    const camera = tracksOf((stage.querySelector("video") as HTMLVideoElement & { srcObject: MediaStream }).srcObject);
    await userEvent.click(screen.getByRole("button", { name: "Close preview" }));
    expect(camera.every((track) => track.readyState === "ended")).toBe(true);
    vi.unstubAllGlobals();
  });

  it("resizes the bubble with the arrow keys and stores every size", async () => {
    bridgeWith();
    const { record } = renderPage(bubbleMode);
    await userEvent.click(screen.getByRole("button", { name: "See preview" }));
    screen.getByRole("button", { name: "Resize presenter bubble" }).focus();
    await userEvent.keyboard("{ArrowUp}");
    expect(record.preferences.bubbleSize).toBeCloseTo(0.31, 5);
    await userEvent.keyboard("{ArrowDown}{ArrowDown}");
    expect(record.preferences.bubbleSize).toBeCloseTo(0.25, 5);
  });
});

describe("hotkey hint", () => {
  it("uses Ctrl once the platform is known to be linux", async () => {
    bridgeWith();
    renderPage();
    await screen.findByText("Ctrl+Shift+R start · Ctrl+Shift+S stop · Ctrl+Shift+P pause · Ctrl+Shift+M chapter");
  });
});
