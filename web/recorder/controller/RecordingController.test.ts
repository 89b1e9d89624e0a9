import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeBridge, uninstallFakeBridge, type FakeCommand } from "../../platform/testing/fakeBridge";
import { stubLoopbackFetch, type SliceAnswer } from "../../platform/testing/fetchStub";
import {
  domError,
  FakeAudioContext,
  FakeMediaRecorder,
  FakeMediaStream,
  makeFakeCanvas,
  makeMediaDevices,
  makeReadyVideo,
  makeStream,
  tracksOf,
} from "../testing/fakeMedia";
import { COUNTDOWN_STEP_MS, RecordingController } from "./RecordingController";
import type { RecordingRequest } from "./types";

const FOLDER = "/home/ana/Videos/Kavio";

function makeRequest(fields: Partial<RecordingRequest> = {}): RecordingRequest {
  return {
    source: "screen",
    mic: false,
    cam: false,
    presenterBubble: false,
    presenterBubblePosition: "bottom-right",
    presenterBubbleStyle: "pro",
    presenterBubbleShape: "circle",
    presenterBubbleSize: 0.28,
    systemAudio: false,
    lowLight: false,
    quality: "1080p",
    saveFolder: FOLDER,
    nativeSourceId: null,
    countdownSeconds: 3,
    cameraDeviceId: "",
    microphoneDeviceId: "",
    ...fields,
  };
}

type Devices = Parameters<typeof makeMediaDevices>[0];

/** A controller over fake devices, a scripted recorder and a fake host with its loopback receiver. */
function setUpController({
  devices = {},
  commands = {},
  slices = [],
  saveFolder = FOLDER,
}: { devices?: Devices; commands?: Record<string, FakeCommand>; slices?: SliceAnswer[]; saveFolder?: string } = {}) {
  const opened: MediaStream[] = [];
  const remember = (stream: MediaStream) => (opened.push(stream), stream);
  type Answers = NonNullable<Devices>["camera"];
  // Every stream a fake device opens is remembered, so tests can check it was released.
  const remembered = (answers: Answers) =>
    answers?.map((answer) => (typeof answer === "function" ? () => Promise.resolve(answer()).then(remember) : answer));
  const media = makeMediaDevices({
    camera: remembered(devices?.camera ?? [() => makeStream("video")]),
    microphone: remembered(devices?.microphone ?? [() => makeStream("audio")]),
    display: remembered(devices?.display ?? [() => makeStream("video")]),
    devices: devices?.devices,
  });
  const host = installFakeBridge({
    commands: {
      begin_recording_upload: () => ({ upload_id: "u-1", endpoint: "http://127.0.0.1:9/upload", secret: "s" }),
      // An empty length or size is the host's to read from the file.
      finish_recording_upload: (args) => ({
        file_path: `${FOLDER}/${args.name}.webm`,
        file_name: `${args.name}.webm`,
        duration: args.duration || "00:07",
        size_mb: args.sizeMb || "0.3",
        finalized: true,
        finalize_error: "",
      }),
      abort_recording_upload: () => null,
      update_recording_upload: () => null,
      list_recordings: () => [],
      delete_recording: () => null,
      ...commands,
    },
  });
  const loopback = stubLoopbackFetch(slices);
  const ready = vi.fn();
  const canvases: ReturnType<typeof makeFakeCanvas>[] = [];
  let ids = 0;
  const controller = new RecordingController({
    saveFolder,
    onRecordingReady: ready,
    platform: {
      mediaDevices: media.mediaDevices,
      MediaRecorder: FakeMediaRecorder as unknown as typeof MediaRecorder,
      createVideoElement: () => makeReadyVideo(),
      createCanvas: () => {
        const canvas = makeFakeCanvas();
        canvases.push(canvas);
        return canvas.canvas;
      },
      randomId: () => `id-${++ids}`,
    },
  });
  const state = () => controller.getSnapshot();
  return { controller, state, media, host, loopback, ready, opened, canvases };
}

type Setup = ReturnType<typeof setUpController>;

/** Starts and runs through the countdown; the recorder is recording afterwards. */
async function startRecording(setup: Setup, request = makeRequest()) {
  const started = setup.controller.start(request);
  await vi.advanceTimersByTimeAsync(request.countdownSeconds * COUNTDOWN_STEP_MS);
  await started;
  return FakeMediaRecorder.latest();
}

/** Lets the recorder's stop event and the host's answers arrive. */
const settle = () => vi.advanceTimersByTimeAsync(0);

beforeEach(() => {
  vi.useFakeTimers({ now: new Date(2026, 11, 15, 9, 30) });
  vi.stubGlobal("MediaStream", FakeMediaStream);
  FakeMediaRecorder.instances = [];
  FakeMediaRecorder.supported = new Set(["video/webm;codecs=vp9,opus", "video/webm;codecs=vp8,opus", "video/webm"]);
  vi.spyOn(console, "error").mockImplementation(() => undefined);
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  uninstallFakeBridge();
});

describe("start checks", () => {
  it("refuses to start without a save folder, opening no picker and no camera", async () => {
    const setup = setUpController();
    await setup.controller.start(makeRequest({ saveFolder: "", cam: true, mic: true }));
    expect(setup.state()).toMatchObject({ state: "idle", error: "saveFailed" });
    expect(setup.media.mediaDevices.getDisplayMedia).not.toHaveBeenCalled();
    expect(setup.media.mediaDevices.getUserMedia).not.toHaveBeenCalled();
  });

  it("reports notSupported without a media recorder", async () => {
    const setup = setUpController();
    const controller = new RecordingController({
      saveFolder: FOLDER,
      platform: { mediaDevices: setup.media.mediaDevices, MediaRecorder: undefined },
    });
    await controller.start(makeRequest());
    expect(controller.getSnapshot()).toMatchObject({ state: "idle", error: "notSupported" });
  });
});

describe("countdown and cancellation", () => {
  it.each([
    [3, [3, 2, 1]],
    [5, [5, 4, 3, 2, 1]],
    [0, []],
  ] as const)("a %i-second countdown counts %j and then records with one-second chunks", async (length, shown) => {
    const setup = setUpController();
    const digits: (number | null)[] = [];
    const startedAt = Date.now();
    let recordingAt: number | null = null;
    setup.controller.subscribe(() => {
      digits.push(setup.state().countdown);
      if (setup.state().state === "recording") recordingAt ??= Date.now();
    });
    const recorder = await startRecording(setup, makeRequest({ countdownSeconds: length }));
    expect([...new Set(digits.filter((digit) => digit !== null))]).toEqual(shown);
    expect(setup.state()).toMatchObject({ state: "recording", countdown: null, elapsed: 0 });
    expect(recorder.timeSlice).toBe(1000);
    expect(recordingAt! - startedAt).toBe(length * COUNTDOWN_STEP_MS);
  });

  it("a stop while the picker is open ends the start once the user chooses, with no error", async () => {
    let choose!: (stream: MediaStream) => void;
    const display = makeStream("video");
    const setup = setUpController({ devices: { display: [() => new Promise((resolve) => (choose = resolve))] } });
    const started = setup.controller.start(makeRequest());
    await settle();
    expect(setup.state().state).toBe("preparing");
    setup.controller.stop();
    choose(display);
    await started;
    expect(setup.state()).toMatchObject({ state: "idle", error: null, countdown: null });
    expect(FakeMediaRecorder.latest().state).toBe("inactive");
    expect(tracksOf(display).every((track) => track.readyState === "ended")).toBe(true);
    expect(setup.host.argsOf("abort_recording_upload")).toHaveLength(1);
  });

  it("a stop at the digit 2 returns to idle at the end of that second", async () => {
    const setup = setUpController();
    const started = setup.controller.start(makeRequest());
    await vi.advanceTimersByTimeAsync(COUNTDOWN_STEP_MS);
    expect(setup.state().countdown).toBe(2);
    setup.controller.stop();
    await vi.advanceTimersByTimeAsync(COUNTDOWN_STEP_MS - 1);
    expect(setup.state().state).toBe("countdown");
    await vi.advanceTimersByTimeAsync(1);
    await started;
    expect(setup.state()).toMatchObject({ state: "idle", error: null, countdown: null });
    expect(FakeMediaRecorder.latest().timeSlice).toBeUndefined();
  });

  it("ending the screen share during the countdown shows screenCancelled", async () => {
    const setup = setUpController();
    const started = setup.controller.start(makeRequest());
    await settle();
    tracksOf(setup.opened[0])[0].end();
    await vi.advanceTimersByTimeAsync(COUNTDOWN_STEP_MS);
    await started;
    expect(setup.state()).toMatchObject({ state: "idle", error: "screenCancelled" });
  });
});

describe("start failures", () => {
  it.each<[string, Devices, Partial<RecordingRequest>, string]>([
    ["the picker refused", { display: [domError("NotAllowedError")] }, {}, "screenCancelled"],
    ["the picker dismissed", { display: [domError("AbortError")] }, {}, "screenCancelled"],
    [
      "the camera refused in a webcam recording",
      { camera: [domError("NotAllowedError")] },
      { source: "webcam" },
      "camDenied",
    ],
    ["a display stream without video", { display: [() => makeStream("audio")] }, {}, "noDisplayVideo"],
    ["any other failure", { display: [domError("NotFoundError")] }, {}, "startFailed"],
  ])("%s gives %s", async (_case, devices, fields, error) => {
    const setup = setUpController({ devices });
    await setup.controller.start(makeRequest(fields));
    expect(setup.state()).toMatchObject({ state: "idle", error, countdown: null });
    expect(FakeMediaRecorder.instances).toHaveLength(0);
  });

  it("reports overlayFailed and releases every source when the compositing canvas has no context", async () => {
    const setup = setUpController();
    const controller = new RecordingController({
      saveFolder: FOLDER,
      platform: {
        mediaDevices: setup.media.mediaDevices,
        MediaRecorder: FakeMediaRecorder as unknown as typeof MediaRecorder,
        createVideoElement: () => makeReadyVideo(),
        createCanvas: () => {
          const { canvas } = makeFakeCanvas();
          canvas.getContext = (() => null) as unknown as HTMLCanvasElement["getContext"];
          return canvas;
        },
      },
    });
    await controller.start(makeRequest({ cam: true, presenterBubble: true }));
    expect(controller.getSnapshot()).toMatchObject({ state: "idle", error: "overlayFailed", cameraStream: null });
    expect(setup.opened.flatMap(tracksOf).every((track) => track.readyState === "ended")).toBe(true);
  });

  it("reports saveFailed when the host cannot open the upload", async () => {
    const setup = setUpController({
      commands: {
        begin_recording_upload: () => {
          throw new Error("folder is read-only");
        },
      },
    });
    await setup.controller.start(makeRequest());
    expect(setup.state()).toMatchObject({ state: "idle", error: "saveFailed" });
  });

  it("records without the microphone when it is refused, showing the notice", async () => {
    const setup = setUpController({ devices: { microphone: [domError("NotAllowedError")] } });
    const recorder = await startRecording(setup, makeRequest({ mic: true }));
    expect(setup.state()).toMatchObject({ state: "recording", error: "micDenied" });
    expect(recorder.stream.getAudioTracks()).toHaveLength(0);
  });
});

describe("recording and saving", () => {
  it("sends each chunk to the host as it arrives and finishes with the metadata", async () => {
    const setup = setUpController();
    const recorder = await startRecording(setup);
    recorder.deliver(1_000_000);
    await settle();
    recorder.deliver(0);
    recorder.deliver(572_864);
    await settle();
    expect(setup.loopback.sent.map((slice) => [slice.url, slice.body.size])).toEqual([
      ["http://127.0.0.1:9/upload?offset=0", 1_000_000],
      ["http://127.0.0.1:9/upload?offset=1000000", 572_864],
    ]);

    await vi.advanceTimersByTimeAsync(65_000);
    setup.controller.stop();
    await settle();
    const [finish] = setup.host.argsOf("finish_recording_upload");
    expect(finish).toMatchObject({ folder: FOLDER, id: "id-1", duration: "01:05", sizeMb: "1.5", chapters: [] });
    expect(String(finish.name)).toMatch(/^Recording /);
    expect(setup.state()).toMatchObject({ state: "idle", elapsed: 0 });
    const saved = setup.state().recordings[0];
    expect(saved).toMatchObject({
      id: "id-1",
      duration: "01:05",
      sizeMB: "1.5",
      filePath: `${FOLDER}/${finish.name}.webm`,
    });
    expect(saved.url).toContain(encodeURIComponent(`${FOLDER}/`));
    expect(saved.blob.size).toBe(0);
    expect(setup.ready).toHaveBeenCalledWith(saved);
  });

  it("tells the host the recording's name at the start and every chapter as it is added", async () => {
    const setup = setUpController();
    const recorder = await startRecording(setup);
    recorder.deliver(100);
    await vi.advanceTimersByTimeAsync(2_000);
    setup.controller.addChapter("Intro");
    await settle();
    const [begin] = setup.host.argsOf("begin_recording_upload");
    expect(begin).toMatchObject({ folder: FOLDER, chapters: [] });
    expect(String(begin.name)).toMatch(/^Recording /);
    expect(setup.host.argsOf("update_recording_upload")).toEqual([
      {
        uploadId: "u-1",
        name: begin.name,
        chapters: [{ id: "id-1", label: "Intro", time: 2_000, timestamp: "00:02" }],
      },
    ]);
  });

  it("pauses the clock: 10 s, a 30 s pause with a chapter, 10 s more make 00:20", async () => {
    const setup = setUpController();
    const recorder = await startRecording(setup);
    recorder.deliver(100);
    await vi.advanceTimersByTimeAsync(10_000);
    setup.controller.togglePause();
    expect(recorder.state).toBe("paused");
    expect(setup.state()).toMatchObject({ state: "paused", elapsed: 10_000 });
    await vi.advanceTimersByTimeAsync(30_000);
    setup.controller.addChapter("During the pause");
    expect(setup.state().elapsed).toBe(10_000);
    setup.controller.togglePause();
    await vi.advanceTimersByTimeAsync(5_000);
    setup.controller.addChapter("After");
    await vi.advanceTimersByTimeAsync(5_000);
    setup.controller.stop();
    await settle();
    expect(setup.host.argsOf("finish_recording_upload")[0]).toMatchObject({
      duration: "00:20",
      chapters: [
        { id: "id-1", label: "During the pause", time: 10_000, timestamp: "00:10" },
        { id: "id-2", label: "After", time: 15_000, timestamp: "00:15" },
      ],
    });
  });

  it("saves once when stop is called twice during the recorder's shutdown", async () => {
    const setup = setUpController();
    const recorder = await startRecording(setup);
    recorder.deliver(500);
    setup.controller.stop();
    setup.controller.stop();
    await settle();
    setup.controller.stop();
    await settle();
    expect(setup.host.argsOf("finish_recording_upload")).toHaveLength(1);
    expect(setup.state().recordings).toHaveLength(1);
  });

  it("keeps what was recorded before a recorder error, shows the error and stays put", async () => {
    const setup = setUpController();
    const recorder = await startRecording(setup);
    recorder.deliver(500);
    recorder.fail();
    recorder.dispatchEvent(new Event("stop"));
    await settle();
    expect(setup.state()).toMatchObject({ state: "idle", error: "recorderError" });
    expect(setup.host.argsOf("finish_recording_upload")).toHaveLength(1);
    expect(setup.state().recordings).toHaveLength(1);
    expect(setup.ready).not.toHaveBeenCalled();
  });

  it("drops the empty upload after a recorder error before any data", async () => {
    const setup = setUpController();
    const recorder = await startRecording(setup);
    recorder.fail();
    await settle();
    expect(setup.state()).toMatchObject({ state: "idle", error: "recorderError", recordings: [] });
    expect(setup.host.argsOf("finish_recording_upload")).toHaveLength(0);
    expect(setup.host.argsOf("abort_recording_upload")).toHaveLength(1);
  });

  it("shows recorderError and tears down when stopping the recorder fails", async () => {
    const setup = setUpController();
    const recorder = await startRecording(setup);
    recorder.stopFails = true;
    setup.controller.stop();
    expect(setup.state()).toMatchObject({ state: "idle", error: "recorderError", displayStream: null });
    expect(setup.opened.flatMap(tracksOf).every((track) => track.readyState === "ended")).toBe(true);
  });

  it("shows noVideoData and saves no file when the recorder delivered nothing", async () => {
    const setup = setUpController();
    await startRecording(setup);
    setup.controller.stop();
    await settle();
    expect(setup.state()).toMatchObject({ state: "idle", error: "noVideoData", recordings: [] });
    expect(setup.host.argsOf("finish_recording_upload")).toHaveLength(0);
  });

  it.each<[string, SliceAnswer, string]>([
    ["the disk is full", { status: 507, text: "No space left on device" }, "diskFull"],
    ["the host refuses a chunk for good", { status: 409, text: "does not follow" }, "saveIncomplete"],
  ])("when %s: ends at once and saves what the host holds, saying so", async (_case, refusal, notice) => {
    const setup = setUpController({ slices: [{ status: 204 }, refusal] });
    const recorder = await startRecording(setup);
    recorder.deliver(10);
    await settle();
    recorder.deliver(20);
    await settle();
    expect(setup.state()).toMatchObject({ state: "idle", error: notice });
    const [finish] = setup.host.argsOf("finish_recording_upload");
    expect(finish).toMatchObject({ duration: "", sizeMb: "" });
    expect(setup.state().recordings[0]).toMatchObject({ duration: "00:07", sizeMB: "0.3" });
    expect(setup.host.argsOf("abort_recording_upload")).toHaveLength(0);
    expect(setup.ready).toHaveBeenCalled();
  });

  it("says so when the host saved the recording but could not finish it", async () => {
    const setup = setUpController({
      commands: {
        finish_recording_upload: (args) => ({
          file_path: `${FOLDER}/x.webm`,
          file_name: "x.webm",
          duration: args.duration,
          size_mb: args.sizeMb,
          finalized: false,
          finalize_error: "not enough free space to finish the recording",
        }),
      },
    });
    const recorder = await startRecording(setup);
    recorder.deliver(10);
    setup.controller.stop();
    await settle();
    expect(setup.state()).toMatchObject({ state: "idle", error: "notFinalized" });
    expect(setup.state().recordings).toHaveLength(1);
  });

  it("reports saveFailed when the host's finish fails, and leaves the bytes to the host", async () => {
    const setup = setUpController({
      commands: {
        finish_recording_upload: () => {
          throw new Error("rename failed");
        },
      },
    });
    const recorder = await startRecording(setup);
    recorder.deliver(10);
    setup.controller.stop();
    await settle();
    expect(setup.state().error).toBe("saveFailed");
    expect(setup.host.argsOf("abort_recording_upload")).toHaveLength(1);
    expect(setup.ready).not.toHaveBeenCalled();
  });

  it("records VP8 where VP9 is missing, with the quality's bitrates", async () => {
    FakeMediaRecorder.supported = new Set(["video/webm;codecs=vp8,opus", "video/webm"]);
    const setup = setUpController();
    const recorder = await startRecording(setup, makeRequest({ mic: true, quality: "720p" }));
    expect(recorder.options).toEqual({
      mimeType: "video/webm;codecs=vp8,opus",
      videoBitsPerSecond: 10_000_000,
      audioBitsPerSecond: 192_000,
    });
  });

  it("mixes system audio and microphone into the one track the recorder keeps", async () => {
    FakeAudioContext.instances = [];
    vi.stubGlobal("AudioContext", FakeAudioContext);
    const setup = setUpController({ devices: { display: [() => makeStream("video", "audio")] } });
    const recorder = await startRecording(setup, makeRequest({ mic: true, systemAudio: true }));
    const [display, microphone] = setup.opened;
    const [mixer] = FakeAudioContext.instances;
    expect(recorder.stream.getAudioTracks()).toEqual([mixer.mixedTrack]);
    expect(mixer.sources.map((source) => source.track)).toEqual([
      display.getAudioTracks()[0],
      microphone.getAudioTracks()[0],
    ]);
    expect(recorder.options?.audioBitsPerSecond).toBe(192_000);

    setup.controller.stop();
    expect(display.getAudioTracks()[0].readyState).toBe("ended");
    expect(microphone.getAudioTracks()[0].readyState).toBe("ended");
    expect(recorder.state).toBe("inactive");
    await settle();
    expect(mixer.close).toHaveBeenCalled();
  });
});

describe("primary video ending while recording", () => {
  it("finishes and saves a screen-only recording", async () => {
    const setup = setUpController();
    const recorder = await startRecording(setup);
    recorder.deliver(10);
    tracksOf(setup.opened[0])[0].end();
    await settle();
    expect(setup.state().state).toBe("idle");
    expect(setup.host.argsOf("finish_recording_upload")).toHaveLength(1);
  });

  it("goes on with the camera filling the frame when a camera is open", async () => {
    const setup = setUpController();
    await startRecording(setup, makeRequest({ cam: true, presenterBubble: true }));
    const [display, camera] = setup.opened;
    tracksOf(display)[0].end();
    expect(setup.state()).toMatchObject({ state: "recording", recordingLayout: "webcam", displayStream: camera });
  });
});

describe("view switching, camera and bubble", () => {
  it("gives none for switchView in a screen-only recording and changes nothing", async () => {
    const setup = setUpController();
    await startRecording(setup);
    const before = setup.state();
    expect(setup.controller.switchView()).toBeNull();
    expect(setup.state()).toBe(before);
  });

  it("switches between screen and camera with a bubble compositor", async () => {
    const setup = setUpController();
    await startRecording(setup, makeRequest({ cam: true, presenterBubble: true }));
    const [display, camera] = setup.opened;
    expect(setup.state()).toMatchObject({ canSwitchView: true, cameraStream: camera, displayStream: display });
    expect(setup.controller.switchView()).toBe("webcam");
    expect(setup.state()).toMatchObject({ recordingLayout: "webcam", displayStream: camera });
    expect(setup.controller.switchView()).toBe("screen");
    expect(setup.state()).toMatchObject({ recordingLayout: "screen", displayStream: display });
  });

  it("paints the bubble only while the floating bubble window is hidden and the camera is on", async () => {
    const setup = setUpController();
    await startRecording(setup, makeRequest({ cam: true, presenterBubble: true }));
    const compositing = setup.canvases[0];
    const [, camera] = setup.opened;
    const bubbleDraws = () =>
      compositing.calls.filter((call) => call.op === "drawImage" && call.args.length === 9).length;
    const frame = () => vi.advanceTimersByTimeAsync(1000 / 30);

    await frame();
    expect(bubbleDraws()).toBe(0);
    setup.controller.setLiveOverlayVisible(false);
    await frame();
    expect(bubbleDraws()).toBe(1);
    expect(setup.controller.toggleCamera()).toBe(false);
    await frame();
    expect(bubbleDraws()).toBe(1);
    expect(camera.getVideoTracks()[0].enabled).toBe(false);
    expect(setup.state().cameraOn).toBe(false);
  });

  it("toggleCamera outside a recording gives the current value and does nothing", () => {
    const setup = setUpController();
    expect(setup.controller.toggleCamera()).toBe(false);
    expect(setup.state().cameraOn).toBe(false);
  });

  it("tears everything down after the finish", async () => {
    const setup = setUpController();
    const hidden = makeReadyVideo();
    setup.controller.screenVideoRef.current = hidden;
    const recorder = await startRecording(setup, makeRequest({ cam: true, presenterBubble: true, mic: true }));
    expect(hidden.srcObject).toBe(setup.opened[0]);
    recorder.deliver(10);
    setup.controller.stop();
    await settle();
    expect(setup.opened.flatMap(tracksOf).every((track) => track.readyState === "ended")).toBe(true);
    expect(setup.canvases[0].track.readyState).toBe("ended");
    expect(hidden.srcObject).toBeNull();
    expect(setup.state()).toMatchObject({
      cameraStream: null,
      displayStream: null,
      cameraOn: false,
      presenterBubbleRequested: false,
      canSwitchView: false,
      recordingLayout: "screen",
    });
  });
});

describe("low light", () => {
  it("records a webcam through the filter stage when the camera cannot brighten itself", async () => {
    const setup = setUpController();
    const recorder = await startRecording(setup, makeRequest({ source: "webcam", lowLight: true }));
    const [stage] = setup.canvases;
    expect(stage.captures).toEqual([30]);
    expect(recorder.stream.getVideoTracks()[0]).toBe(stage.track);
    expect(stage.track.contentHint).toBe("detail");
    expect(setup.state().displayStream?.getVideoTracks()[0]).toBe(stage.track);
  });

  it("gives a screen recording's camera the preview filter instead", async () => {
    const setup = setUpController();
    await startRecording(setup, makeRequest({ cam: true, lowLight: true }));
    expect(setup.state().cameraPreviewFilter).toBe("brightness(1.18) contrast(1.06) saturate(1.04)");
  });
});

describe("recordings list", () => {
  const entry = (id: string) => ({
    id,
    name: `Take ${id}`,
    file_name: `${id}.webm`,
    file_path: `${FOLDER}/${id}.webm`,
    duration: "00:05",
    size_mb: "0.4",
    date: "2026-12-01T10:00:00.000Z",
    chapters: [],
  });

  it("lists the folder at creation, drops deleted entries and reports failures", async () => {
    const setup = setUpController({ commands: { list_recordings: () => [entry("a"), entry("b")] } });
    await settle();
    expect(setup.state().recordings.map((recording) => recording.id)).toEqual(["a", "b"]);
    await setup.controller.deleteRecording("a");
    expect(setup.host.argsOf("delete_recording")).toEqual([{ folder: FOLDER, id: "a" }]);
    expect(setup.state().recordings.map((recording) => recording.id)).toEqual(["b"]);
  });

  it.each([
    ["list_recordings", "loadFailed", (controller: RecordingController) => controller.reloadRecordings()],
    ["delete_recording", "deleteFailed", (controller: RecordingController) => controller.deleteRecording("a")],
  ] as const)("a failing %s shows %s", async (command, error, act) => {
    const setup = setUpController({
      commands: {
        [command]: () => {
          throw new Error("io error");
        },
      },
    });
    await act(setup.controller);
    expect(setup.state().error).toBe(error);
  });

  it("does not ask the host without a folder, and lists again when the folder changes", async () => {
    const setup = setUpController({ saveFolder: "" });
    await setup.controller.reloadRecordings();
    expect(setup.host.argsOf("list_recordings")).toHaveLength(0);
    setup.controller.setSaveFolder("/media/usb");
    await settle();
    expect(setup.host.argsOf("list_recordings")).toEqual([{ folder: "/media/usb" }]);
  });
});
