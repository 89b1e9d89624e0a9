import { act, fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { acquireCameraStream } from "../../recorder/sources/camera";
import { boostLowLight, LOW_LIGHT_FILTER } from "../../recorder/sources/lowLight";
import { RECORDING_ACTION_EVENT, RECORDING_STATUS_EVENT, type RecordingStatus } from "../../recorder/protocol/types";
import { installFakeBridge, uninstallFakeBridge, type FakeBridge } from "../../platform/testing/fakeBridge";
import { BubbleWindowPage } from "./BubbleWindowPage";
import { DEFAULT_BUBBLE_STATUS } from "../../recorder/bubble/bubbleView";

vi.mock("../../recorder/sources/camera", () => ({ acquireCameraStream: vi.fn() }));
vi.mock("../../recorder/sources/lowLight", async (original) => ({
  ...(await original<typeof import("../../recorder/sources/lowLight")>()),
  boostLowLight: vi.fn(),
}));

type FakeStream = MediaStream & { stopped: () => boolean };

function fakeStream(): FakeStream {
  const track = { kind: "video", readyState: "live", stop: vi.fn(() => (track.readyState = "ended")) };
  return {
    getTracks: () => [track],
    getVideoTracks: () => [track],
    stopped: () => track.stop.mock.calls.length > 0,
  } as unknown as FakeStream;
}

const recording: RecordingStatus = {
  ...DEFAULT_BUBBLE_STATUS,
  mode: "recording",
  showControls: true,
  showRecordingHub: true,
  elapsed: "00:42",
};

let fake: FakeBridge;
let opened: FakeStream[];

beforeEach(() => {
  fake = installFakeBridge({ label: "bubble-preview", windows: { "bubble-preview": { visible: true } } });
  opened = [];
  vi.mocked(acquireCameraStream).mockImplementation(async () => {
    const stream = fakeStream();
    opened.push(stream);
    return stream;
  });
  vi.mocked(boostLowLight).mockResolvedValue(false);
  // jsdom cannot play media.
  vi.spyOn(HTMLMediaElement.prototype, "play").mockResolvedValue();
});

afterEach(() => {
  uninstallFakeBridge();
  vi.clearAllMocks();
  vi.mocked(HTMLMediaElement.prototype.play).mockRestore();
});

async function send(fields: Partial<RecordingStatus>) {
  await act(() => fake.bridge.emit(RECORDING_STATUS_EVENT, { ...recording, ...fields }));
}

async function renderPage() {
  const view = render(<BubbleWindowPage />);
  await act(async () => {});
  return view;
}

const video = () => document.querySelector("video");
const placeholder = () => document.querySelector(".bubble-idle")?.getAttribute("aria-label") ?? null;

describe("bubble window states", () => {
  it.each([
    ["no status yet", null],
    ["no bubble wanted", { showRecordingHub: false }],
    ["the webcam layout", { recordingLayout: "webcam" }],
  ] as const)("%s shows nothing", async (_case, fields) => {
    const { container } = await renderPage();
    if (fields) await send(fields);
    expect(container.innerHTML).toBe("");
  });

  it("while preparing shows the starting placeholder with the recording ring and no camera", async () => {
    await renderPage();
    await send({ mode: "preparing", showControls: false });
    expect(placeholder()).toBe("Starting camera");
    expect(document.querySelector(".bubble-hub")?.getAttribute("data-tone")).toBe("recording");
    expect(acquireCameraStream).not.toHaveBeenCalled();
  });

  it("counts down in the middle and on the timer, without a pause button", async () => {
    await renderPage();
    for (const countdown of [3, 2, 1]) {
      await send({ mode: "countdown", showControls: false, countdown });
      expect(document.querySelector(".bubble-hub-countdown")?.textContent).toBe(String(countdown));
      const timer = screen.getByRole("timer");
      expect(timer.textContent).toBe(`00:0${countdown}`);
      expect(timer.getAttribute("aria-label")).toBe(`Starting in ${countdown}`);
    }
    expect(document.querySelector(".bubble-hub")?.getAttribute("data-tone")).toBe("countdown");
    expect(screen.queryByRole("button", { name: /Pause|Resume/ })).toBeNull();
  });

  it.each([
    [{}, "recording", "Recording in progress", "true", "Pause recording"],
    [{ isPaused: true }, "paused", "Recording paused", "false", "Resume recording"],
  ] as const)("%o: %s ring, timer %s", async (fields, tone, timerLabel, ping, pauseName) => {
    await renderPage();
    await send(fields);
    expect(document.querySelector(".bubble-hub")?.getAttribute("data-tone")).toBe(tone);
    const timer = screen.getByRole("timer", { name: timerLabel });
    expect(timer.textContent).toBe("00:42");
    expect(timer.getAttribute("data-ping")).toBe(ping);
    expect(screen.queryAllByRole("button").map((button) => button.getAttribute("aria-label"))).toEqual([
      "Resize presenter bubble",
      pauseName,
      "Hide camera bubble",
      "Stop and save recording",
    ]);
  });

  it.each([
    ["bottom-right", "right", "tl"],
    ["top-left", "left", "br"],
  ] as const)("at %s anchors %s with its handle at %s", async (bubblePosition, anchor, corner) => {
    const { container } = await renderPage();
    await send({ bubblePosition });
    expect(container.querySelector(".bubble-hub-window")?.className).toBe(
      `bubble-hub-window bubble-hub-window--${bubblePosition}`,
    );
    expect(container.querySelector(".bubble-hub")?.getAttribute("data-anchor")).toBe(anchor);
    expect(screen.getByRole("button", { name: "Resize presenter bubble" }).className).toContain(
      `bubble-resize-handle--${corner}`,
    );
    expect(screen.getByRole("img", { name: "Drag to move camera bubble" })).toBeTruthy();
  });

  it.each([
    ["Pause recording", {}, "toggle-pause"],
    ["Resume recording", { isPaused: true }, "toggle-pause"],
    ["Hide camera bubble", {}, "hide-bubble-overlay"],
    ["Stop and save recording", {}, "finish"],
  ] as const)("%s sends %s", async (name, fields, action) => {
    await renderPage();
    await send(fields);
    await userEvent.click(screen.getByRole("button", { name }));
    expect(fake.emitted.filter((sent) => sent.event === RECORDING_ACTION_EVENT).map((sent) => sent.payload)).toEqual([
      { action },
    ]);
  });

  it("tells the hide button's consequence in its tooltip", async () => {
    await renderPage();
    await send({});
    expect(screen.getByRole("button", { name: "Hide camera bubble" }).getAttribute("title")).toBe(
      "Hide camera bubble. You stay in the recording.",
    );
  });
});

describe("bubble camera", () => {
  it("opens the chosen camera at 720p once recording and shows the mirrored picture", async () => {
    await renderPage();
    await send({ cameraDeviceId: "usb-cam" });
    expect(acquireCameraStream).toHaveBeenCalledWith("720p", navigator.mediaDevices, "usb-cam");
    expect(video()?.getAttribute("aria-label")).toBe("Camera preview");
    expect((video() as HTMLVideoElement & { srcObject: unknown }).srcObject).toBe(opened[0]);
  });

  it("closes when the bubble is no longer wanted", async () => {
    await renderPage();
    await send({});
    await send({ showRecordingHub: false });
    expect(opened[0].stopped()).toBe(true);
    expect(video()).toBeNull();
  });

  it("shows the camera-off picture when the camera is switched off", async () => {
    await renderPage();
    await send({});
    await send({ showCamera: false });
    expect(opened[0].stopped()).toBe(true);
    expect(placeholder()).toBe("Camera off");
  });

  it("reopens the camera when low light changes, with the software filter when the camera cannot brighten", async () => {
    await renderPage();
    await send({});
    await send({ lowLight: true });
    expect(opened).toHaveLength(2);
    expect(opened[0].stopped()).toBe(true);
    expect(boostLowLight).toHaveBeenCalledTimes(1);
    expect(video()?.style.filter).toBe(LOW_LIGHT_FILTER);
  });

  it("leaves the picture unfiltered when the camera brightened itself", async () => {
    vi.mocked(boostLowLight).mockResolvedValue(true);
    await renderPage();
    await send({ lowLight: true });
    expect(video()?.style.filter).toBe("");
  });

  it("shows the neutral picture, not an error, when the camera is refused", async () => {
    vi.mocked(acquireCameraStream).mockRejectedValue(new DOMException("denied", "NotAllowedError"));
    await renderPage();
    await send({});
    expect(placeholder()).toBe("You");
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("releases a camera that answers after it was no longer wanted", async () => {
    let answer!: (stream: MediaStream) => void;
    const late = fakeStream();
    vi.mocked(acquireCameraStream).mockImplementationOnce(() => new Promise((resolve) => (answer = resolve)));
    await renderPage();
    await send({});
    await send({ showRecordingHub: false });
    await act(async () => answer(late));
    expect(late.stopped()).toBe(true);
    expect(video()).toBeNull();
  });

  it("releases the camera when the page goes", async () => {
    const { unmount } = await renderPage();
    await send({});
    unmount();
    expect(opened[0].stopped()).toBe(true);
  });
});

describe("resizing in the bubble window", () => {
  // jsdom has no pointer events; mouse events carry the same coordinates.
  beforeAll(() => {
    if ("PointerEvent" in window) return;
    class PointerEventWithCoordinates extends MouseEvent {
      readonly pointerId: number;
      constructor(type: string, init: PointerEventInit = {}) {
        super(type, init);
        this.pointerId = init.pointerId ?? 0;
      }
    }
    vi.stubGlobal("PointerEvent", PointerEventWithCoordinates);
  });
  afterAll(() => vi.unstubAllGlobals());

  it("drags a bottom-right bubble's handle 110 pixels left from 0.28 to 0.46 and resizes the window", async () => {
    await renderPage();
    await send({});
    const handle = screen.getByRole("button", { name: "Resize presenter bubble" });
    fireEvent.pointerDown(handle, { pointerId: 1, clientX: 20, clientY: 20, button: 0 });
    fireEvent.pointerMove(handle, { pointerId: 1, clientX: -90, clientY: 20 });
    fireEvent.pointerUp(handle, { pointerId: 1, clientX: -90, clientY: 20 });

    expect((document.querySelector(".bubble-frame") as HTMLElement).style.width).toBe(`${(0.46 / 0.28) * 7.5}rem`);
    expect(fake.emitted.filter((sent) => sent.event === RECORDING_ACTION_EVENT).map((sent) => sent.payload)).toEqual([
      { action: "set-bubble-size", size: 0.46 },
    ]);
    await vi.waitFor(() => expect(fake.windows["bubble-preview"].size).toEqual({ width: 289, height: 289 }));
  });

  it("sends the bound again when Arrow Down is pressed at the smallest size", async () => {
    await renderPage();
    await send({ bubbleSize: 0.12 });
    screen.getByRole("button", { name: "Resize presenter bubble" }).focus();
    await userEvent.keyboard("{ArrowDown}");
    expect(fake.emitted.filter((sent) => sent.event === RECORDING_ACTION_EVENT).map((sent) => sent.payload)).toEqual([
      { action: "set-bubble-size", size: 0.12 },
    ]);
  });

  it("takes the size back from each status", async () => {
    await renderPage();
    await send({ bubbleSize: 0.4 });
    expect((document.querySelector(".bubble-frame") as HTMLElement).style.width).toBe(`${(0.4 / 0.28) * 7.5}rem`);
  });
});
