// Small stand-ins for the webview's media objects, which jsdom lacks: tracks,
// streams, a scripted media recorder, device access, video elements that
// already show a frame, and canvases whose drawing calls are recorded.
import { vi } from "vitest";

export class FakeTrack extends EventTarget {
  readonly id = Math.random().toString(36).slice(2);
  readyState: MediaStreamTrackState = "live";
  enabled = true;
  contentHint = "";
  label: string;
  settings: Record<string, unknown>;
  capabilities: Record<string, unknown> | undefined;
  applied: MediaTrackConstraints[] = [];
  requestFrame = vi.fn();
  /** What a constraint changes in the settings read back; none: nothing changes. */
  onApply: ((constraints: MediaTrackConstraints) => void) | null = null;

  constructor(
    readonly kind: "audio" | "video",
    {
      label = "",
      settings = {},
      capabilities,
    }: { label?: string; settings?: Record<string, unknown>; capabilities?: Record<string, unknown> } = {},
  ) {
    super();
    this.label = label;
    this.settings = settings;
    this.capabilities = capabilities;
  }

  stop(): void {
    this.readyState = "ended";
  }

  /** What the browser does when the user stops sharing. */
  end(): void {
    this.readyState = "ended";
    this.dispatchEvent(new Event("ended"));
  }

  getSettings() {
    return { ...this.settings };
  }

  getCapabilities() {
    return this.capabilities ?? {};
  }

  async applyConstraints(constraints: MediaTrackConstraints) {
    this.applied.push(constraints);
    this.onApply?.(constraints);
  }
}

export class FakeMediaStream {
  private readonly tracks: FakeTrack[];

  constructor(tracks: (FakeTrack | MediaStreamTrack)[] = []) {
    this.tracks = tracks as FakeTrack[];
  }

  getTracks() {
    return [...this.tracks];
  }

  getVideoTracks() {
    return this.tracks.filter((track) => track.kind === "video");
  }

  getAudioTracks() {
    return this.tracks.filter((track) => track.kind === "audio");
  }
}

export function makeStream(...kinds: ("audio" | "video")[]): MediaStream {
  return new FakeMediaStream(kinds.map((kind) => new FakeTrack(kind))) as unknown as MediaStream;
}

export function tracksOf(stream: MediaStream | null | undefined): FakeTrack[] {
  return (stream?.getTracks() ?? []) as unknown as FakeTrack[];
}

/** A media recorder that delivers only what the test hands it. */
export class FakeMediaRecorder extends EventTarget {
  static supported = new Set(["video/webm;codecs=vp9,opus", "video/webm;codecs=vp8,opus", "video/webm"]);
  static instances: FakeMediaRecorder[] = [];
  static isTypeSupported = (type: string) => FakeMediaRecorder.supported.has(type);

  state: RecordingState = "inactive";
  readonly mimeType: string;
  timeSlice: number | undefined;
  stopFails = false;

  constructor(
    readonly stream: MediaStream,
    readonly options?: MediaRecorderOptions,
  ) {
    super();
    this.mimeType = options?.mimeType ?? "video/webm";
    FakeMediaRecorder.instances.push(this);
  }

  start(timeSlice?: number) {
    this.timeSlice = timeSlice;
    this.state = "recording";
  }

  pause() {
    this.state = "paused";
  }

  resume() {
    this.state = "recording";
  }

  requestData() {}

  /** Like the browser: the last chunk and the stop event follow asynchronously. */
  stop() {
    if (this.stopFails) throw domError("InvalidStateError");
    this.state = "inactive";
    queueMicrotask(() => this.dispatchEvent(new Event("stop")));
  }

  deliver(bytes: number) {
    const event = new Event("dataavailable") as Event & { data: Blob };
    event.data = new Blob([new Uint8Array(bytes)]);
    this.dispatchEvent(event);
  }

  fail() {
    this.dispatchEvent(new Event("error"));
  }

  static latest(): FakeMediaRecorder {
    return FakeMediaRecorder.instances[FakeMediaRecorder.instances.length - 1];
  }
}

/** A failure named like the DOMException the webview gives ("NotAllowedError", ...). */
export function domError(name: string): Error {
  return Object.assign(new Error(name), { name });
}

type Answer = MediaStream | Error | (() => MediaStream | Promise<MediaStream>);

/** Device access answering from scripts; each call takes the next answer, the last one repeats. */
export function makeMediaDevices({
  camera = [() => makeStream("video")],
  microphone = [() => makeStream("audio")],
  display = [() => makeStream("video")],
  devices = [] as Partial<MediaDeviceInfo>[],
}: { camera?: Answer[]; microphone?: Answer[]; display?: Answer[]; devices?: Partial<MediaDeviceInfo>[] } = {}) {
  const calls = {
    camera: [] as MediaStreamConstraints[],
    microphone: [] as MediaStreamConstraints[],
    display: [] as DisplayMediaStreamOptions[],
  };
  const answer = async (answers: Answer[], index: number) => {
    const next = answers[Math.min(index, answers.length - 1)];
    if (next instanceof Error) throw next;
    return typeof next === "function" ? next() : next;
  };
  const mediaDevices = {
    getUserMedia: vi.fn(async (constraints: MediaStreamConstraints) => {
      if (constraints.video) {
        calls.camera.push(constraints);
        return answer(camera, calls.camera.length - 1);
      }
      calls.microphone.push(constraints);
      return answer(microphone, calls.microphone.length - 1);
    }),
    getDisplayMedia: vi.fn(async (options: DisplayMediaStreamOptions) => {
      calls.display.push(options);
      return answer(display, calls.display.length - 1);
    }),
    enumerateDevices: vi.fn(async () => devices as MediaDeviceInfo[]),
  };
  return { mediaDevices: mediaDevices as unknown as MediaDevices, calls };
}

/** A video element that already holds a frame of the given size. */
export function makeReadyVideo({ width = 1920, height = 1080, readyState = 4 } = {}): HTMLVideoElement {
  const video = document.createElement("video");
  let source: unknown = null;
  let paused = true;
  Object.defineProperties(video, {
    readyState: { get: () => readyState },
    videoWidth: { get: () => width },
    videoHeight: { get: () => height },
    paused: { get: () => paused },
    srcObject: { get: () => source, set: (value) => (source = value) },
  });
  video.play = vi.fn(async () => void (paused = false));
  video.pause = vi.fn(() => void (paused = true));
  return video;
}

export type DrawCall = { op: string; args: unknown[]; filter: string; alpha: number };

/** A 2D context that records what is drawn, with the filter and opacity in force at the time. */
export function makeRecordingContext(canvas: HTMLCanvasElement, { roundRect = true } = {}) {
  const calls: DrawCall[] = [];
  const state = { filter: "none", globalAlpha: 1 };
  const stack: (typeof state)[] = [];
  const record =
    (op: string) =>
    (...args: unknown[]) =>
      void calls.push({ op, args, filter: context.filter, alpha: context.globalAlpha });
  const context: Record<string, unknown> & typeof state = {
    ...state,
    canvas,
    imageSmoothingEnabled: false,
    imageSmoothingQuality: "low",
    lineWidth: 1,
    strokeStyle: "",
    fillStyle: "",
    save: () => void stack.push({ filter: context.filter, globalAlpha: context.globalAlpha }),
    restore: () => Object.assign(context, stack.pop()),
    createLinearGradient: (...args: number[]) => {
      const stops: [number, string][] = [];
      calls.push({ op: "createLinearGradient", args, filter: context.filter, alpha: context.globalAlpha });
      return { stops, addColorStop: (offset: number, colour: string) => stops.push([offset, colour]) };
    },
  };
  for (const op of [
    "beginPath",
    "arc",
    "clip",
    "translate",
    "scale",
    "drawImage",
    "fill",
    "fillRect",
    "stroke",
    "clearRect",
  ]) {
    context[op] = record(op);
  }
  if (roundRect) context.roundRect = record("roundRect");
  return { context: context as unknown as CanvasRenderingContext2D, calls };
}

/** A canvas whose context records drawing and whose capture gives one fake video track. */
export function makeFakeCanvas({ roundRect = true } = {}) {
  const canvas = document.createElement("canvas");
  const { context, calls } = makeRecordingContext(canvas, { roundRect });
  const track = new FakeTrack("video");
  const captures: (number | undefined)[] = [];
  canvas.getContext = (() => context) as unknown as HTMLCanvasElement["getContext"];
  canvas.captureStream = (frameRate?: number) => {
    captures.push(frameRate);
    return new FakeMediaStream([track]) as unknown as MediaStream;
  };
  // Encodes to a one-byte picture of the asked type ("x", base64 "eA==").
  canvas.toBlob = ((done: BlobCallback, type?: string) =>
    done(new Blob(["x"], { type }))) as HTMLCanvasElement["toBlob"];
  return { canvas, calls, track, captures };
}

/** Just enough of Web Audio to see what is connected to what. */
export class FakeAudioContext {
  static instances: FakeAudioContext[] = [];
  state: AudioContextState = "suspended";
  sources: { track: MediaStreamTrack; connectedTo: unknown; disconnected: boolean }[] = [];
  readonly mixedTrack = new FakeTrack("audio");
  readonly destination = { stream: new FakeMediaStream([this.mixedTrack]) };
  resume = vi.fn(async () => void (this.state = "running"));
  close = vi.fn(async () => void (this.state = "closed"));

  constructor() {
    FakeAudioContext.instances.push(this);
  }

  createMediaStreamDestination() {
    return this.destination;
  }

  createMediaStreamSource(stream: MediaStream) {
    const source = { track: stream.getAudioTracks()[0], connectedTo: null as unknown, disconnected: false };
    this.sources.push(source);
    return {
      connect: (node: unknown) => void (source.connectedTo = node),
      disconnect: () => void (source.disconnected = true),
    };
  }
}
