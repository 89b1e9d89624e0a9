import { describe, expect, it } from "vitest";
import {
  DEFAULT_PREFERENCES,
  loadPreferences,
  modeFromPreferences,
  normalizeBubbleSize,
  preferencesForMode,
  PREFERENCES_STORAGE_KEY,
  qualityPresetFor,
  writePreferences,
  type RecordingPreferences,
} from "./preferences";

function storageHolding(text: string | null) {
  const items = new Map<string, string>();
  if (text !== null) items.set(PREFERENCES_STORAGE_KEY, text);
  return {
    getItem: (key: string) => items.get(key) ?? null,
    setItem: (key: string, value: string) => void items.set(key, value),
    items,
  };
}

const makePreferences = (fields: Partial<RecordingPreferences> = {}): RecordingPreferences => ({
  ...DEFAULT_PREFERENCES,
  ...fields,
});

describe("normalizeBubbleSize", () => {
  it.each([
    [0.05, 0.12],
    [0.9, 0.48],
    [0.3 - 0.0001, 0.3],
    [0.2345, 0.235],
    [0.28, 0.28],
    ["s", 0.18],
    ["m", 0.28],
    ["l", 0.42],
    ["xl", 0.28],
    [Number.NaN, 0.28],
    [Number.POSITIVE_INFINITY, 0.28],
    [null, 0.28],
    [undefined, 0.28],
    [true, 0.28],
    ["0.3", 0.28],
    [{ size: 0.3 }, 0.28],
  ])("%s becomes %s", (stored, expected) => {
    expect(normalizeBubbleSize(stored)).toBe(expected);
  });
});

describe("loadPreferences", () => {
  it.each<[string, string | null, Partial<RecordingPreferences>]>([
    ["nothing stored", null, {}],
    ["an empty value", "", {}],
    ["text that is not JSON", "{not json", {}],
    ["JSON that is not an object", "[1,2]", {}],
    ["an unknown quality", JSON.stringify({ quality: "4k" }), {}],
    ["720p", JSON.stringify({ quality: "720p" }), { quality: "720p" }],
    ["an unknown capture target", JSON.stringify({ captureTarget: "monitor" }), {}],
    ["a window target", JSON.stringify({ captureTarget: "window" }), { captureTarget: "window" }],
    ["a bubble size below the range", JSON.stringify({ bubbleSize: 0.05 }), { bubbleSize: 0.12 }],
    ["a legacy bubble size", JSON.stringify({ bubbleSize: "l" }), { bubbleSize: 0.42 }],
    ["null booleans", JSON.stringify({ mic: null, camera: null }), {}],
    ["stored booleans", JSON.stringify({ mic: false, lowLight: true }), { mic: false, lowLight: true }],
    ["non-boolean flags", JSON.stringify({ mic: "no", systemAudio: 1 }), {}],
    ["a folder that is not text", JSON.stringify({ saveFolder: 42 }), {}],
    ["a folder", JSON.stringify({ saveFolder: "/home/ana/Videos/Kavio" }), { saveFolder: "/home/ana/Videos/Kavio" }],
    [
      "every enumerated field valid",
      JSON.stringify({
        presenterStyle: "bubble",
        recordingMode: "visible",
        bubblePosition: "top-left",
        bubbleStyle: "brand",
        bubbleShape: "squircle",
      }),
      {
        presenterStyle: "bubble",
        recordingMode: "visible",
        bubblePosition: "top-left",
        bubbleStyle: "brand",
        bubbleShape: "squircle",
      },
    ],
    ["misspelt enumerated fields", JSON.stringify({ bubbleStyle: "Pro", bubbleShape: "square" }), {}],
    ["no countdown", JSON.stringify({ countdownSeconds: 0 }), { countdownSeconds: 0 }],
    ["a five-second countdown", JSON.stringify({ countdownSeconds: 5 }), { countdownSeconds: 5 }],
    ["a countdown length not offered", JSON.stringify({ countdownSeconds: 4 }), {}],
    ["a countdown as text", JSON.stringify({ countdownSeconds: "5" }), {}],
    [
      "chosen devices",
      JSON.stringify({ cameraDeviceId: "cam-2", microphoneDeviceId: "mic-7" }),
      { cameraDeviceId: "cam-2", microphoneDeviceId: "mic-7" },
    ],
    ["device ids that are not text", JSON.stringify({ cameraDeviceId: 2, microphoneDeviceId: null }), {}],
  ])("%s", (_case, stored, expectedFields) => {
    expect(loadPreferences(storageHolding(stored))).toEqual(makePreferences(expectedFields));
  });

  it("drops unknown keys and writes the fields in their fixed order", () => {
    const storage = storageHolding(
      JSON.stringify({ saveFolder: "/videos", legacyTheme: "dark", quality: "720p", mic: false }),
    );
    writePreferences(storage, loadPreferences(storage));
    const written = storage.items.get(PREFERENCES_STORAGE_KEY)!;
    expect(Object.keys(JSON.parse(written))).toEqual(Object.keys(DEFAULT_PREFERENCES));
    expect(written).not.toContain("legacyTheme");
    expect(JSON.parse(written)).toMatchObject({ saveFolder: "/videos", quality: "720p", mic: false });
  });
});

describe("modes", () => {
  it("derives each mode, the first matching rule winning", () => {
    expect(modeFromPreferences(makePreferences())).toBe("screen-only");
    expect(modeFromPreferences(makePreferences({ systemAudio: true }))).toBe("screen-audio");
    expect(modeFromPreferences(makePreferences({ camera: true, systemAudio: true }))).toBe("screen-webcam");
    expect(modeFromPreferences(makePreferences({ presenterStyle: "bubble" }))).toBe("screen-webcam");
    expect(modeFromPreferences(makePreferences({ presenterStyle: "webcam", systemAudio: true }))).toBe("webcam-only");
  });

  it("keeps screen-webcam when system audio is turned on after choosing it, since the camera is on", () => {
    let preferences = makePreferences();
    preferences = { ...preferences, ...preferencesForMode("screen-webcam", preferences) };
    preferences = { ...preferences, systemAudio: true };
    expect(modeFromPreferences(preferences)).toBe("screen-webcam");
  });

  it("keeps a window target through webcam-only and back to screen-only", () => {
    let preferences = makePreferences({ captureTarget: "window" });
    preferences = { ...preferences, ...preferencesForMode("webcam-only", preferences) };
    expect(preferences.captureTarget).toBe("window");
    preferences = { ...preferences, ...preferencesForMode("screen-only", preferences) };
    expect(preferences).toMatchObject({ captureTarget: "window", presenterStyle: "off", camera: false });
  });

  it.each([
    ["screen-webcam", { captureTarget: "tab", presenterStyle: "bubble", camera: true, systemAudio: false }],
    ["screen-audio", { captureTarget: "tab", presenterStyle: "off", camera: false, systemAudio: true }],
    ["webcam-only", { presenterStyle: "webcam", camera: true, systemAudio: false }],
    ["screen-only", { captureTarget: "tab", presenterStyle: "off", camera: false, systemAudio: false }],
    ["no-such-mode", { captureTarget: "tab", presenterStyle: "off", camera: false, systemAudio: false }],
  ])("choosing %s patches only the mode fields", (mode, patch) => {
    const current = makePreferences({ captureTarget: "tab", mic: false, quality: "720p", bubbleSize: 0.4 });
    expect(preferencesForMode(mode, current)).toEqual(patch);
  });

  it("maps a screen target that is not window or tab to screen", () => {
    const current = { ...makePreferences(), captureTarget: "monitor" } as unknown as RecordingPreferences;
    expect(preferencesForMode("screen-audio", current).captureTarget).toBe("screen");
  });
});

describe("qualityPresetFor", () => {
  it("gives the camera sizes, the largest frame and the bitrate of each quality", () => {
    expect(qualityPresetFor("1080p")).toEqual({
      cameraIdeal: { width: 1920, height: 1080 },
      cameraFallback: { width: 1280, height: 720 },
      maxCompositeWidth: 1920,
      maxRecordedHeight: 1080,
      videoBitsPerSecond: 20_000_000,
    });
    expect(qualityPresetFor("720p")).toEqual({
      cameraIdeal: { width: 1280, height: 720 },
      cameraFallback: { width: 640, height: 480 },
      maxCompositeWidth: 1280,
      maxRecordedHeight: 720,
      videoBitsPerSecond: 10_000_000,
    });
  });
});
