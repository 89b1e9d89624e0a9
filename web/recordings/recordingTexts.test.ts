import { describe, expect, it } from "vitest";
import { recordingDateText, recordingDurationText, recordingShortDateText, recordingSizeText } from "./recordingTexts";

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

describe("short dates for narrow rows", () => {
  const now = new Date(2026, 11, 15, 18, 0);
  it.each([
    ["today", new Date(2026, 11, 15, 9, 30), /^Today, 09:30/],
    ["yesterday", new Date(2026, 11, 14, 23, 5), /^Yesterday, 23:05/],
    ["earlier this year", new Date(2026, 2, 1, 14, 5), /^1 Mar, 14:05/],
    ["another year", new Date(2025, 11, 1, 9, 0), /^1 Dec 2025$/],
    ["an unreadable date", new Date("soon"), /^Unknown date$/],
  ])("%s", (_case, date, text) => {
    expect(recordingShortDateText(date, now, "en-GB")).toMatch(text);
  });
});

describe("recording length", () => {
  it.each([
    ["the saved text before the file is read", "00:36", null, "00:36"],
    ["the file's own duration once known", "00:36", 35.4, "00:35"],
    ["a file without a known end", "00:36", Number.POSITIVE_INFINITY, "00:36"],
    ["an hour-long file", "01:00:01", 3601.2, "01:00:01"],
  ])("%s", (_case, saved, seconds, text) => {
    expect(recordingDurationText(saved, seconds)).toBe(text);
  });
});
