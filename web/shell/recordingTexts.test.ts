import { describe, expect, it } from "vitest";
import { recordingDateText, recordingSizeText } from "./recordingTexts";

describe("recording texts", () => {
  it("shows the size in MB as the recording states it", () => {
    expect(recordingSizeText({ sizeMB: "12.3" })).toBe("12.3 MB");
  });

  it("shows a readable date with day and time", () => {
    const text = recordingDateText(new Date(2026, 2, 1, 14, 5), "en-US");
    expect(text).toContain("Mar 1, 2026");
    expect(text).toContain("2:05");
  });

  it("says so when the date cannot be read", () => {
    expect(recordingDateText(new Date("yesterday"))).toBe("Unknown date");
  });
});
