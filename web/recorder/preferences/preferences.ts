// The user's standing recording choices: their shape, how a stored record is
// read back (every field checked on its own, so one bad field never costs the
// others), the four modes derived from them and the quality presets.

export const PREFERENCES_STORAGE_KEY = "mirelo-recorder-desktop-preferences";

export const CAPTURE_TARGETS = ["screen", "window", "tab"] as const;
export const PRESENTER_STYLES = ["off", "bubble", "webcam"] as const;
export const CAPTURE_STYLES = ["clean", "presenter", "visible"] as const;
export const BUBBLE_POSITIONS = ["top-left", "top-right", "bottom-left", "bottom-right"] as const;
export const BUBBLE_STYLES = ["minimal", "pro", "brand"] as const;
export const BUBBLE_SHAPES = ["circle", "squircle"] as const;
export const QUALITIES = ["1080p", "720p"] as const;
/** Seconds counted down before recording starts; 0 starts at once. */
export const COUNTDOWN_LENGTHS = [0, 3, 5] as const;

export type CaptureTarget = (typeof CAPTURE_TARGETS)[number];
export type PresenterStyle = (typeof PRESENTER_STYLES)[number];
export type CaptureStyle = (typeof CAPTURE_STYLES)[number];
export type BubblePosition = (typeof BUBBLE_POSITIONS)[number];
export type BubbleStyle = (typeof BUBBLE_STYLES)[number];
export type BubbleShape = (typeof BUBBLE_SHAPES)[number];
export type Quality = (typeof QUALITIES)[number];
export type CountdownLength = (typeof COUNTDOWN_LENGTHS)[number];

export type RecordingMode = "screen-only" | "screen-webcam" | "screen-audio" | "webcam-only";

/** Field order matters: the stored JSON keeps it. */
export type RecordingPreferences = {
  captureTarget: CaptureTarget;
  presenterStyle: PresenterStyle;
  /** Stored and validated; nothing reads it. */
  recordingMode: CaptureStyle;
  /** Stored; nothing reads it. */
  showBubblePreview: boolean;
  bubblePosition: BubblePosition;
  bubbleStyle: BubbleStyle;
  bubbleShape: BubbleShape;
  /** Side of the bubble as a fraction of the frame's shorter side. */
  bubbleSize: number;
  mic: boolean;
  camera: boolean;
  systemAudio: boolean;
  lowLight: boolean;
  quality: Quality;
  /** Absolute folder path, or empty until the recorder page fills it from the host. */
  saveFolder: string;
  countdownSeconds: CountdownLength;
  /** The chosen camera's device id; empty: the first camera that is not an infrared sensor. */
  cameraDeviceId: string;
  /**
   * Its name, to find it again: the web engine may give the same camera
   * another id after a restart.
   */
  cameraDeviceLabel: string;
  /** The chosen microphone's device id; empty: the system's default microphone. */
  microphoneDeviceId: string;
  microphoneDeviceLabel: string;
};

export const DEFAULT_PREFERENCES: Readonly<RecordingPreferences> = Object.freeze({
  captureTarget: "screen",
  presenterStyle: "off",
  recordingMode: "clean",
  showBubblePreview: false,
  bubblePosition: "bottom-right",
  bubbleStyle: "pro",
  bubbleShape: "circle",
  bubbleSize: 0.28,
  mic: true,
  camera: false,
  systemAudio: false,
  lowLight: false,
  quality: "1080p",
  saveFolder: "",
  countdownSeconds: 3,
  cameraDeviceId: "",
  cameraDeviceLabel: "",
  microphoneDeviceId: "",
  microphoneDeviceLabel: "",
});

export const MIN_BUBBLE_SIZE = 0.12;
export const MAX_BUBBLE_SIZE = 0.48;
export const DEFAULT_BUBBLE_SIZE = 0.28;

/** Sizes of older versions, stored by name. */
const LEGACY_BUBBLE_SIZES: Readonly<Record<string, number>> = { s: 0.18, m: 0.28, l: 0.42 };

export function normalizeBubbleSize(value: unknown): number {
  if (typeof value === "number" && Number.isFinite(value)) {
    const clamped = Math.min(MAX_BUBBLE_SIZE, Math.max(MIN_BUBBLE_SIZE, value));
    // Math.round rounds halves upward; the sizes are positive.
    return Math.round(clamped * 1000) / 1000;
  }
  if (typeof value === "string" && Object.hasOwn(LEGACY_BUBBLE_SIZES, value)) {
    return LEGACY_BUBBLE_SIZES[value];
  }
  return DEFAULT_BUBBLE_SIZE;
}

export type QualityPreset = {
  cameraIdeal: { width: number; height: number };
  cameraFallback: { width: number; height: number };
  /** The compositing canvas is never wider than this. */
  maxCompositeWidth: number;
  /** The host's own recorder also keeps the video within this height. */
  maxRecordedHeight: number;
  videoBitsPerSecond: number;
};

const QUALITY_PRESETS: Readonly<Record<Quality, QualityPreset>> = {
  "1080p": {
    cameraIdeal: { width: 1920, height: 1080 },
    cameraFallback: { width: 1280, height: 720 },
    maxCompositeWidth: 1920,
    maxRecordedHeight: 1080,
    videoBitsPerSecond: 20_000_000,
  },
  "720p": {
    cameraIdeal: { width: 1280, height: 720 },
    cameraFallback: { width: 640, height: 480 },
    maxCompositeWidth: 1280,
    maxRecordedHeight: 720,
    videoBitsPerSecond: 10_000_000,
  },
};

/** Whatever the quality, as soon as a recording carries any audio. */
export const AUDIO_BITS_PER_SECOND = 192_000;

export function qualityPresetFor(quality: Quality): QualityPreset {
  return QUALITY_PRESETS[quality] ?? QUALITY_PRESETS["1080p"];
}

export function modeFromPreferences(preferences: RecordingPreferences): RecordingMode {
  if (preferences.presenterStyle === "webcam") return "webcam-only";
  if (preferences.systemAudio && !preferences.camera && preferences.presenterStyle === "off") {
    return "screen-audio";
  }
  if (preferences.camera || preferences.presenterStyle === "bubble") return "screen-webcam";
  return "screen-only";
}

/** The fields to patch when the user picks a mode; mic, quality, bubble and folder are never touched. */
export function preferencesForMode(mode: string, current: RecordingPreferences): Partial<RecordingPreferences> {
  const captureTarget: CaptureTarget =
    current.captureTarget === "tab" || current.captureTarget === "window" ? current.captureTarget : "screen";
  switch (mode) {
    case "screen-webcam":
      return { captureTarget, presenterStyle: "bubble", camera: true, systemAudio: false };
    case "screen-audio":
      return { captureTarget, presenterStyle: "off", camera: false, systemAudio: true };
    case "webcam-only":
      return { presenterStyle: "webcam", camera: true, systemAudio: false };
    default:
      return { captureTarget, presenterStyle: "off", camera: false, systemAudio: false };
  }
}

function oneOf<T extends string>(allowed: readonly T[], value: unknown, fallback: T): T {
  return allowed.includes(value as T) ? (value as T) : fallback;
}

// The program only ever writes booleans here; anything else that is present
// (a hand-edited "yes", a number) is not trusted and gives the default.
function flag(value: unknown, fallback: boolean): boolean {
  return typeof value === "boolean" ? value : fallback;
}

function text(value: unknown): string {
  return typeof value === "string" ? value : "";
}

/** A fresh, valid record from whatever was stored; unknown keys are dropped. */
export function preferencesFromStored(stored: unknown): RecordingPreferences {
  if (typeof stored !== "object" || stored === null || Array.isArray(stored)) {
    return { ...DEFAULT_PREFERENCES };
  }
  const raw = stored as Record<string, unknown>;
  const defaults = DEFAULT_PREFERENCES;
  return {
    captureTarget: oneOf(CAPTURE_TARGETS, raw.captureTarget, defaults.captureTarget),
    presenterStyle: oneOf(PRESENTER_STYLES, raw.presenterStyle, defaults.presenterStyle),
    recordingMode: oneOf(CAPTURE_STYLES, raw.recordingMode, defaults.recordingMode),
    showBubblePreview: flag(raw.showBubblePreview, defaults.showBubblePreview),
    bubblePosition: oneOf(BUBBLE_POSITIONS, raw.bubblePosition, defaults.bubblePosition),
    bubbleStyle: oneOf(BUBBLE_STYLES, raw.bubbleStyle, defaults.bubbleStyle),
    bubbleShape: oneOf(BUBBLE_SHAPES, raw.bubbleShape, defaults.bubbleShape),
    bubbleSize: normalizeBubbleSize(raw.bubbleSize),
    mic: flag(raw.mic, defaults.mic),
    camera: flag(raw.camera, defaults.camera),
    systemAudio: flag(raw.systemAudio, defaults.systemAudio),
    lowLight: flag(raw.lowLight, defaults.lowLight),
    quality: raw.quality === "720p" ? "720p" : "1080p",
    saveFolder: typeof raw.saveFolder === "string" ? raw.saveFolder : "",
    countdownSeconds: COUNTDOWN_LENGTHS.includes(raw.countdownSeconds as CountdownLength)
      ? (raw.countdownSeconds as CountdownLength)
      : defaults.countdownSeconds,
    cameraDeviceId: text(raw.cameraDeviceId),
    cameraDeviceLabel: text(raw.cameraDeviceLabel),
    microphoneDeviceId: text(raw.microphoneDeviceId),
    microphoneDeviceLabel: text(raw.microphoneDeviceLabel),
  };
}

/** The record under the storage key; missing, empty or unreadable text gives the defaults. */
export function loadPreferences(storage: Pick<Storage, "getItem">): RecordingPreferences {
  const text = storage.getItem(PREFERENCES_STORAGE_KEY);
  if (!text) return { ...DEFAULT_PREFERENCES };
  try {
    return preferencesFromStored(JSON.parse(text));
  } catch {
    return { ...DEFAULT_PREFERENCES };
  }
}

/** Writes the whole record, fields in their declared order. */
export function writePreferences(storage: Pick<Storage, "setItem">, preferences: RecordingPreferences): void {
  const ordered = Object.fromEntries(
    (Object.keys(DEFAULT_PREFERENCES) as (keyof RecordingPreferences)[]).map((key) => [key, preferences[key]]),
  );
  storage.setItem(PREFERENCES_STORAGE_KEY, JSON.stringify(ordered));
}
