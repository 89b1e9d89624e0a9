// The host's own screen recorder: the host grabs the chosen monitor or window,
// encodes it with the sound and writes the file; the page only drives it and
// sends what it paints over the picture (the presenter bubble, the camera view).
import { errorText, invokeHost } from "../../platform/host";
import { shellBridge } from "../../platform/bridge";
import type { FinishedUpload, RecordingDetails, RecordingMetadata } from "../../recordings/recordingUpload";
import { AUDIO_BITS_PER_SECOND, qualityPresetFor, type Quality } from "../preferences/preferences";
import { RecorderFailure } from "./failure";

export const NATIVE_RECORDING_EVENT = "mirelo://native-recording";
export const NATIVE_FRAMES_PER_SECOND = 30;
/** How long the host may take to open the source, the encoders and the sound. */
export const NATIVE_PREPARE_TIMEOUT_MS = 15_000;

export type NativeRecordingEnd = {
  reason: "stopped" | "sourceClosed" | "diskFull" | "writeFailed" | "failed";
  error: string;
  frames: number;
  bytes: number;
  durationMs: number;
};

type NativeEvent =
  | { recording_id: string; type: "ready"; width: number; height: number; has_audio: boolean; notices: string[] }
  | { recording_id: string; type: "failed"; code: string; message: string }
  | {
      recording_id: string;
      type: "ended";
      reason: NativeRecordingEnd["reason"];
      error: string;
      frames: number;
      bytes: number;
      duration_ms: number;
    };

/** A picture laid over the recording, in the video's pixels. */
export type OverlayPicture = {
  /** Base64 of a WebP, PNG or JPEG. */
  image: string;
  x: number;
  y: number;
  width: number;
  height: number;
  opacity: number;
};

export type OverlayLayer = "bubble" | "camera";

export type NativeRecordingHandle = {
  /** The video's size, which the overlays are drawn for. */
  width: number;
  height: number;
  hasAudio: boolean;
  /** Notice codes of requested sounds that are missing. */
  notices: string[];
  /** The first frame is grabbed `startDelayMs` from now. */
  begin(startDelayMs: number): Promise<void>;
  pause(): Promise<void>;
  resume(): Promise<void>;
  /** Ends the recording; `ended` settles once the file is complete. */
  stop(): Promise<void>;
  /** The end, asked for or not (a closed window, a full disk). */
  ended: Promise<NativeRecordingEnd>;
  /** Null removes the layer. */
  setOverlay(layer: OverlayLayer, picture: OverlayPicture | null): Promise<void>;
  finish(metadata: RecordingMetadata): Promise<FinishedUpload>;
  /** The name and chapters a crash or a lost page would leave the recording with. */
  updateDetails(details: RecordingDetails): Promise<void>;
  /** Ends the recording and drops its file. Never rejects. */
  abort(): Promise<void>;
};

export type NativeRecordingOptions = {
  folder: string;
  sourceId: string;
  quality: Quality;
  mic: boolean;
  systemAudio: boolean;
  details: RecordingDetails;
};

/** Codes of a start that failed in the host; "captureFailed" means the source cannot be grabbed. */
export class NativeRecordingUnavailable extends Error {
  constructor(
    readonly code: string,
    detail: string,
  ) {
    super(`${code}: ${detail}`);
    this.name = "NativeRecordingUnavailable";
  }
}

type Listen = (event: string, handler: (payload: NativeEvent) => void) => () => void;

function listenToHost(event: string, handler: (payload: NativeEvent) => void): () => void {
  return shellBridge()?.listen<NativeEvent>(event, handler) ?? (() => undefined);
}

/**
 * Prepares a recording in the host and gives its handle once the host has
 * opened everything. Fails with NativeRecordingUnavailable when the host
 * could not, or with the host's text when it lacks the recorder.
 */
export async function startNativeRecording(
  options: NativeRecordingOptions,
  { listen = listenToHost as Listen, prepareTimeoutMs = NATIVE_PREPARE_TIMEOUT_MS } = {},
): Promise<NativeRecordingHandle> {
  const preset = qualityPresetFor(options.quality);
  let recordingId: string | null = null;
  const early: NativeEvent[] = [];
  let onEvent: (event: NativeEvent) => void = (event) => early.push(event);
  let resolveEnded: (end: NativeRecordingEnd) => void = () => undefined;
  const ended = new Promise<NativeRecordingEnd>((resolve) => (resolveEnded = resolve));
  // Listening first: the host may answer before the prepare call returns.
  const unlisten = listen(NATIVE_RECORDING_EVENT, (event) => onEvent(event));

  const call = (command: string, args: Record<string, unknown> = {}) =>
    invokeHost<unknown>(command, { recordingId, ...args }).then(() => undefined);

  let prepared: { recording_id: string };
  try {
    prepared = await invokeHost<{ recording_id: string }>("prepare_native_recording", {
      folder: options.folder,
      sourceId: options.sourceId,
      maxWidth: preset.maxCompositeWidth,
      maxHeight: preset.maxRecordedHeight,
      videoBitsPerSecond: preset.videoBitsPerSecond,
      audioBitsPerSecond: AUDIO_BITS_PER_SECOND,
      framesPerSecond: NATIVE_FRAMES_PER_SECOND,
      mic: options.mic,
      systemAudio: options.systemAudio,
      name: options.details.name,
      chapters: options.details.chapters,
    });
  } catch (reason) {
    unlisten();
    throw new NativeRecordingUnavailable("unavailable", errorText(reason));
  }
  recordingId = prepared.recording_id;

  const ready = new Promise<Extract<NativeEvent, { type: "ready" }>>((resolve, reject) => {
    const timer = setTimeout(
      () => reject(new NativeRecordingUnavailable("captureFailed", "the host did not get ready in time")),
      prepareTimeoutMs,
    );
    onEvent = (event) => {
      if (event.recording_id !== recordingId) return;
      if (event.type === "ready") {
        clearTimeout(timer);
        resolve(event);
      } else if (event.type === "failed") {
        clearTimeout(timer);
        reject(new NativeRecordingUnavailable(event.code, event.message));
      } else {
        unlisten();
        resolveEnded({
          reason: event.reason,
          error: event.error,
          frames: event.frames,
          bytes: event.bytes,
          durationMs: event.duration_ms,
        });
      }
    };
    early.splice(0).forEach((event) => onEvent(event));
  });

  const abort = () => call("abort_native_recording").catch(() => undefined);
  let readyEvent: Extract<NativeEvent, { type: "ready" }>;
  try {
    readyEvent = await ready;
  } catch (reason) {
    unlisten();
    await abort();
    throw reason;
  }

  return {
    width: readyEvent.width,
    height: readyEvent.height,
    hasAudio: readyEvent.has_audio,
    notices: readyEvent.notices,
    begin: (startDelayMs) => call("begin_native_recording", { startDelayMs: Math.round(startDelayMs) }),
    pause: () => call("pause_native_recording"),
    resume: () => call("resume_native_recording"),
    stop: () => call("stop_native_recording"),
    ended,
    setOverlay: (layer, picture) =>
      call("set_native_recording_overlay", {
        layer,
        ...(picture ?? { image: "", x: 0, y: 0, width: 2, height: 2, opacity: 1 }),
      }),
    finish: (metadata) =>
      invokeHost<FinishedUpload>("finish_native_recording", {
        recordingId,
        folder: options.folder,
        id: metadata.id,
        name: metadata.name,
        duration: metadata.duration,
        sizeMb: metadata.sizeMb,
        date: metadata.date.toISOString(),
        chapters: metadata.chapters,
      }),
    updateDetails: (details) =>
      invokeHost<unknown>("update_recording_upload", {
        uploadId: recordingId,
        name: details.name,
        chapters: details.chapters,
      }).then(() => undefined),
    abort: () => {
      unlisten();
      return abort();
    },
  };
}

/** A start the host could not make gives way to the webview's recorder, unless the cause would hit that too. */
export function failureForUnavailable(reason: NativeRecordingUnavailable): RecorderFailure | null {
  if (reason.code === "encoderFailed") return new RecorderFailure("encoderFailed", reason.message);
  if (reason.code === "saveFailed") return new RecorderFailure("saveFailed", reason.message);
  return null;
}
