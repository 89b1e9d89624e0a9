import { parseSubtitles } from "./subtitles";

describe("subtitle files", () => {
  it("reads a WebVTT cue with settings after the end time", () => {
    const text = "WEBVTT\n\n00:00:01.000 --> 00:00:02.000 align:start position:10%\nHello there\n";
    expect(parseSubtitles(text)).toEqual([{ start: 1, end: 2, content: "Hello there" }]);
  });

  it("keeps a SubRip cue at least 0.25 s long", () => {
    const text = "1\r\n00:00:01,500 --> 00:00:01,600\r\nShort\r\n";
    expect(parseSubtitles(text)).toEqual([{ start: 1.5, end: 1.75, content: "Short" }]);
  });

  it("reads a SubRip file with several blocks, ids and multi-line text", () => {
    const text = [
      "\uFEFF1",
      "00:00:00,000 --> 00:00:02,500",
      "  First line  ",
      "Second line",
      "",
      "2",
      "00:01:02,250 --> 00:01:04,000",
      "Later",
      "   ",
      "3",
      "01:00:00,000 --> 01:00:01,000",
      "An hour in",
    ].join("\n");
    expect(parseSubtitles(text)).toEqual([
      { start: 0, end: 2.5, content: "First line\nSecond line" },
      { start: 62.25, end: 64, content: "Later" },
      { start: 3600, end: 3601, content: "An hour in" },
    ]);
  });

  it.each([
    [
      "a header in any case with a title",
      "webvtt - Title\n\n\n00:05.000 --> 00:06.500\nShort form",
      [{ start: 5, end: 6.5, content: "Short form" }],
    ],
    ["plain seconds", "3 --> 4.5\nSeconds", [{ start: 3, end: 4.5, content: "Seconds" }]],
    [
      "a header block without timing (skipped)",
      "WEBVTT\nKind: captions\n\nNOTE just a note\n\n00:01.000 --> 00:02.000\nKept",
      [{ start: 1, end: 2, content: "Kept" }],
    ],
    [
      "a block without text (skipped)",
      "00:01.000 --> 00:02.000\n\n00:03.000 --> 00:04.000\nKept",
      [{ start: 3, end: 4, content: "Kept" }],
    ],
    [
      "an unreadable time (skipped)",
      "00:aa.000 --> 00:02.000\nBad\n\n00:01:02:03.000 --> 00:02.000\nToo many parts",
      [],
    ],
    ["an end before the start", "00:05.000 --> 00:01.000\nBackwards", [{ start: 5, end: 5.25, content: "Backwards" }]],
    ["an empty file", "", []],
  ])("%s", (_name, text, cues) => {
    expect(parseSubtitles(text)).toEqual(cues);
  });
});
