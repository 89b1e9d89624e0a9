import {
  DEFAULT_ADJUST,
  DEFAULT_AUDIO,
  DEFAULT_EFFECTS,
  DEFAULT_TRANSFORM,
  DEFAULT_TRANSITION,
} from "../model/defaults";
import { makeSegment } from "../model/testing/fixtures";
import type { LayerMedia } from "./layerMedia";
import { renderExport, type ExportRequest, type ExportVideo, type RenderEnvironment } from "./renderExport";

class FakeTrack {
  constructor(readonly kind: "audio" | "video") {}
}

class FakeStream {
  constructor(public tracks: FakeTrack[]) {}
  getAudioTracks = () => this.tracks.filter((track) => track.kind === "audio");
  getVideoTracks = () => this.tracks.filter((track) => track.kind === "video");
  addTrack = (track: FakeTrack) => this.tracks.push(track);
  removeTrack = (track: FakeTrack) => {
    this.tracks = this.tracks.filter((candidate) => candidate !== track);
  };
}

/** A source element whose time moves only when the test says so. */
class FakeVideo extends EventTarget {
  readyState = 4;
  videoWidth = 1920;
  videoHeight = 1080;
  paused = true;
  ended = false;
  playbackRate = 1;
  volume = 1;
  readonly seeks: number[] = [];
  private time = 0;
  play = vi.fn(async () => {
    this.paused = false;
  });
  captureStream?: () => FakeStream = () => new FakeStream([new FakeTrack("video"), new FakeTrack("audio")]);

  get currentTime() {
    return this.time;
  }
  set currentTime(value: number) {
    this.time = value;
    this.seeks.push(value);
    queueMicrotask(() => this.dispatchEvent(new Event("seeked")));
  }
  pause() {
    this.paused = true;
  }
  /** Playback reached `time`. */
  async playTo(time: number) {
    this.time = time;
    this.dispatchEvent(new Event("timeupdate"));
    await settle();
  }
}

class FakeRecorder {
  state: "inactive" | "recording" = "inactive";
  ondataavailable: ((event: { data: Blob }) => void) | null = null;
  onstop: (() => void) | null = null;
  onerror: (() => void) | null = null;
  constructor(
    readonly stream: FakeStream,
    readonly options: MediaRecorderOptions,
  ) {}
  start() {
    this.state = "recording";
  }
  stop() {
    this.state = "inactive";
    this.ondataavailable?.({ data: new Blob(["frames"]) });
    this.ondataavailable?.({ data: new Blob([]) });
    queueMicrotask(() => this.onstop?.());
  }
}

const settle = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

function makeRequest(overrides: Partial<ExportRequest> = {}): ExportRequest {
  return {
    segments: [makeSegment(0, 10)],
    volume: 1,
    muted: false,
    effects: DEFAULT_EFFECTS,
    transform: DEFAULT_TRANSFORM,
    transition: DEFAULT_TRANSITION,
    adjust: DEFAULT_ADJUST,
    audio: DEFAULT_AUDIO,
    textLayers: [],
    elementLayers: [],
    annotationLayers: [],
    captions: [],
    mediaLayers: [],
    storedMedia: [],
    preset: "1080p",
    onProgress: vi.fn(),
    ...overrides,
  };
}

function makeEnvironment(canvasContext: CanvasRenderingContext2D | null = null) {
  const recorders: FakeRecorder[] = [];
  const release = vi.fn();
  const environment: RenderEnvironment = {
    createCanvas: () => ({ getContext: () => canvasContext }) as unknown as HTMLCanvasElement,
    createRecorder: (stream, options) => {
      const recorder = new FakeRecorder(stream as unknown as FakeStream, options);
      recorders.push(recorder);
      return recorder as unknown as MediaRecorder;
    },
    isTypeSupported: (type) => type === "video/webm;codecs=vp9,opus",
    loadLayerMedia: async (): Promise<LayerMedia> => ({ byAsset: new Map(), release }),
    requestAnimationFrame: () => 0,
    cancelAnimationFrame: () => undefined,
    now: () => 0,
  };
  return { environment, recorders, release };
}

function start(video: FakeVideo, request: ExportRequest, environment: RenderEnvironment) {
  const result = renderExport(video as unknown as ExportVideo, request, environment);
  // Keeps a rejection from counting as unhandled before the test awaits it.
  result.catch(() => undefined);
  return result;
}

describe("renderExport", () => {
  it("plays reordered segments in list order and records them into one WebM", async () => {
    const video = new FakeVideo();
    const { environment, recorders, release } = makeEnvironment();
    const request = makeRequest({
      segments: [makeSegment(10, 20), makeSegment(0, 10)],
      transform: { ...DEFAULT_TRANSFORM, speed: 2 },
    });
    const result = start(video, request, environment);

    await settle();
    expect(video.seeks).toEqual([10]);
    expect(video.playbackRate).toBe(2);
    expect(recorders[0].options).toEqual({ mimeType: "video/webm;codecs=vp9,opus", videoBitsPerSecond: 8_000_000 });
    await video.playTo(15);
    expect(request.onProgress).toHaveBeenLastCalledWith(0.25);
    await video.playTo(19.97);
    expect(video.seeks).toEqual([10, 0]);
    await video.playTo(5);
    expect(request.onProgress).toHaveBeenLastCalledWith(0.75);
    await video.playTo(10);

    const blob = await result;
    expect(blob.type).toBe("video/webm");
    expect(blob.size).toBe("frames".length);
    expect(request.onProgress).toHaveBeenLastCalledWith(1);
    expect(video.paused).toBe(true);
    expect(release).toHaveBeenCalled();
  });

  it("records the source's own stream when nothing visual changed, with its sound unless muted", async () => {
    for (const muted of [false, true]) {
      const video = new FakeVideo();
      const { environment, recorders } = makeEnvironment();
      const result = start(video, makeRequest({ muted }), environment);
      await settle();
      const kinds = recorders[0].stream.tracks.map((track) => track.kind);
      expect(kinds).toEqual(muted ? ["video"] : ["video", "audio"]);
      if (muted) expect(video.volume).toBe(0);
      await video.playTo(10);
      await result;
    }
  });

  it("follows the fade envelope on the element's volume", async () => {
    const video = new FakeVideo();
    const { environment } = makeEnvironment();
    const result = start(
      video,
      makeRequest({ volume: 0.8, audio: { ...DEFAULT_AUDIO, fadeIn: 2, fadeOut: 2 } }),
      environment,
    );
    await settle();
    expect(video.volume).toBe(0);
    await video.playTo(1);
    expect(video.volume).toBeCloseTo(0.4);
    await video.playTo(5);
    expect(video.volume).toBeCloseTo(0.8);
    await video.playTo(9.5);
    expect(video.volume).toBeCloseTo(0.2);
    await video.playTo(10);
    await result;
  });

  it("moves on when the source ends before a segment's listed end", async () => {
    const video = new FakeVideo();
    const { environment } = makeEnvironment();
    const result = start(video, makeRequest({ segments: [makeSegment(0, 10.5)] }), environment);
    await settle();
    video.ended = true;
    await video.playTo(10.2);
    await expect(result).resolves.toBeInstanceOf(Blob);
  });

  it("on the canvas path records the canvas at the plan's frame rate with the source's sound", async () => {
    const video = new FakeVideo();
    const canvasStream = new FakeStream([new FakeTrack("video")]);
    const captureRates: number[] = [];
    // A drawing surface that accepts every call; what is drawn is the layout's business.
    const context = new Proxy(
      { canvas: { width: 1280, height: 720 }, measureText: () => ({ width: 40 }) },
      {
        get: (target, key) => (key in target ? target[key as keyof typeof target] : () => undefined),
        set: () => true,
      },
    ) as unknown as CanvasRenderingContext2D;
    const { environment, recorders } = makeEnvironment(context);
    const canvas = {
      getContext: () => context,
      captureStream: (rate: number) => {
        captureRates.push(rate);
        return canvasStream;
      },
    } as unknown as HTMLCanvasElement;
    const result = start(video, makeRequest({ preset: "720p" }), { ...environment, createCanvas: () => canvas });
    await settle();
    expect(captureRates).toEqual([24]);
    expect(recorders[0].stream.tracks.map((track) => track.kind)).toEqual(["video", "audio"]);
    expect(recorders[0].options.videoBitsPerSecond).toBe(4_000_000);
    await video.playTo(10);
    await expect(result).resolves.toBeInstanceOf(Blob);
  });

  it.each([
    ["noSegments", () => makeRequest({ segments: [] }), (video: FakeVideo) => video],
    [
      "captureStreamUnavailable",
      () => makeRequest(),
      (video: FakeVideo) => Object.assign(video, { captureStream: undefined }),
    ],
    ["canvasUnavailable", () => makeRequest({ preset: "vertical" }), (video: FakeVideo) => video],
  ])("fails with %s", async (code, request, prepare) => {
    const { environment } = makeEnvironment(null);
    await expect(start(prepare(new FakeVideo()), request(), environment)).rejects.toThrow(code);
  });

  it("fails when the source never delivers its metadata", async () => {
    const video = new FakeVideo();
    video.readyState = 0;
    const { environment } = makeEnvironment();
    const result = start(video, makeRequest(), environment);
    video.dispatchEvent(new Event("error"));
    await expect(result).rejects.toThrow("Video metadata failed to load");
  });

  it("passes a refused playback through and releases the recorder and the layer media", async () => {
    const video = new FakeVideo();
    const refusal = new Error("NotAllowedError");
    video.play.mockRejectedValueOnce(refusal);
    const { environment, recorders, release } = makeEnvironment();
    const result = start(video, makeRequest(), environment);
    await expect(result).rejects.toBe(refusal);
    expect(recorders[0].state).toBe("inactive");
    expect(release).toHaveBeenCalled();
  });

  it("fails with recorderError when the recorder reports one", async () => {
    const video = new FakeVideo();
    const { environment, recorders, release } = makeEnvironment();
    const result = start(video, makeRequest(), environment);
    await settle();
    recorders[0].onerror?.();
    await expect(result).rejects.toThrow("recorderError");
    expect(release).toHaveBeenCalled();
  });
});
