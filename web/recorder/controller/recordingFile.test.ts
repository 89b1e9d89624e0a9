import { describe, expect, it } from "vitest";
import { chooseContainer, recordingName, sizeMbText } from "./recordingFile";

describe("recording file texts", () => {
  it.each([
    [1_572_864, "1.5"],
    [1_000, "0.0"],
    [0, "0.0"],
    [10 * 1_048_576, "10.0"],
  ])("%i bytes read %s MB", (bytes, text) => {
    expect(sizeMbText(bytes)).toBe(text);
  });

  it("names recordings by source, short date and unpadded hour", () => {
    const date = new Date(2026, 11, 5, 9, 7);
    expect(recordingName("screen", date, "en-US")).toBe("Recording 12/5/2026 9:07 AM");
    expect(recordingName("webcam", date, "en-US")).toBe("Webcam 12/5/2026 9:07 AM");
  });

  it("chooses VP9, else VP8, else plain WebM", () => {
    expect(chooseContainer(() => true)).toBe("video/webm;codecs=vp9,opus");
    expect(chooseContainer((type) => !type.includes("vp9"))).toBe("video/webm;codecs=vp8,opus");
    expect(chooseContainer(() => false)).toBe("video/webm");
  });
});
