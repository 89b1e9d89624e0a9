import { describe, expect, it } from "vitest";
import { DEFAULT_PREFERENCES, type RecordingPreferences } from "../preferences/preferences";
import { requestFromPreferences } from "./requestFromPreferences";
import { messageForError } from "../recordingErrors";

const makePreferences = (fields: Partial<RecordingPreferences> = {}): RecordingPreferences => ({
  ...DEFAULT_PREFERENCES,
  saveFolder: "/home/ana/Videos/Kavio",
  ...fields,
});

describe("requestFromPreferences", () => {
  it("copies the bubble fields and the standing choices for a screen recording", () => {
    const preferences = makePreferences({
      captureTarget: "window",
      presenterStyle: "bubble",
      camera: true,
      systemAudio: true,
      lowLight: true,
      quality: "720p",
      bubblePosition: "top-left",
      bubbleStyle: "brand",
      bubbleShape: "squircle",
      bubbleSize: 0.4,
      countdownSeconds: 5,
      cameraDeviceId: "camera-2",
      microphoneDeviceId: "microphone-3",
    });
    expect(requestFromPreferences(preferences, "window:77")).toEqual({
      source: "screen",
      mic: true,
      cam: true,
      presenterBubble: true,
      presenterBubblePosition: "top-left",
      presenterBubbleStyle: "brand",
      presenterBubbleShape: "squircle",
      presenterBubbleSize: 0.4,
      systemAudio: true,
      lowLight: true,
      quality: "720p",
      saveFolder: "/home/ana/Videos/Kavio",
      nativeSourceId: "window:77",
      countdownSeconds: 5,
      cameraDeviceId: "camera-2",
      microphoneDeviceId: "microphone-3",
    });
  });

  it("never asks for a side camera or system audio in a webcam recording", () => {
    const request = requestFromPreferences(
      makePreferences({ presenterStyle: "webcam", camera: true, systemAudio: true, captureTarget: "tab" }),
      "",
    );
    expect(request).toMatchObject({ source: "webcam", cam: false, systemAudio: false, nativeSourceId: null });
  });

  it("aims at a browser window for the tab target", () => {
    expect(requestFromPreferences(makePreferences({ captureTarget: "tab" }), null).source).toBe("tab");
  });
});

describe("messageForError", () => {
  it("gives the table's message, the fallback for unknown codes and none for none", () => {
    expect(messageForError("micDenied")).toBe("Microphone access was denied.");
    expect(messageForError("noSegments")).toBe("Something went wrong.");
    expect(messageForError(null)).toBeNull();
  });
});
