import { readPressTarget } from "./hitTarget";

/** Builds the marked markup and returns the element found by `selector` inside it. */
function pressOn(markup: string, selector: string): Element {
  const host = document.createElement("div");
  host.innerHTML = markup;
  return host.querySelector(selector)!;
}

const overlayMarks = 'data-overlay-kind="caption" data-overlay-id="c1" data-overlay-start="1.5" data-overlay-end="4"';
const overlayBlock = `<button data-overlay-block ${overlayMarks}>
  <span class="start" data-overlay-trim="start" ${overlayMarks}></span>
  <span class="label">Hello</span>
  <span class="end" data-overlay-trim="end" ${overlayMarks}></span>
</button>`;
const segmentBlock = `<button data-segment-block data-segment-id="s1">
  <span class="start" data-trim="start" data-segment-id="s1"></span>
  <span class="name">Demo</span>
  <span class="end" data-trim="end" data-segment-id="s1"></span>
</button>`;

describe("readPressTarget", () => {
  it.each([
    [
      "an overlay's start handle",
      overlayBlock,
      ".start",
      { type: "overlay-trim", side: "start", overlay: { kind: "caption", id: "c1" }, start: 1.5, end: 4 },
    ],
    [
      "an overlay's end handle",
      overlayBlock,
      ".end",
      { type: "overlay-trim", side: "end", overlay: { kind: "caption", id: "c1" }, start: 1.5, end: 4 },
    ],
    [
      "an overlay's label",
      overlayBlock,
      ".label",
      { type: "overlay", overlay: { kind: "caption", id: "c1" }, start: 1.5, end: 4 },
    ],
    ["a segment's name", segmentBlock, ".name", { type: "segment", segmentId: "s1" }],
    ["a segment's start handle", segmentBlock, ".start", { type: "segment-trim", side: "start", segmentId: "s1" }],
    ["a segment's end handle", segmentBlock, ".end", { type: "segment-trim", side: "end", segmentId: "s1" }],
    ["a chapter marker", '<button data-chapter-marker title="Intro"></button>', "button", { type: "chapter" }],
    ["empty lane space", '<div class="lane"></div>', ".lane", { type: "empty" }],
    [
      "an overlay whose start does not read as a number",
      '<button data-overlay-block data-overlay-kind="text" data-overlay-id="t" data-overlay-start="soon" data-overlay-end="4"></button>',
      "button",
      { type: "empty" },
    ],
    [
      "an overlay of an unknown kind",
      '<button data-overlay-block data-overlay-kind="sticker" data-overlay-id="t" data-overlay-start="1" data-overlay-end="4"></button>',
      "button",
      { type: "empty" },
    ],
  ])("on %s", (_, markup, selector, target) => {
    expect(readPressTarget(pressOn(markup, selector))).toEqual(target);
  });

  it("treats a handle without readable times as a press on its block", () => {
    const markup = `<button data-overlay-block ${overlayMarks}><span class="handle" data-overlay-trim="end"></span></button>`;
    expect(readPressTarget(pressOn(markup, ".handle"))).toEqual({
      type: "overlay",
      overlay: { kind: "caption", id: "c1" },
      start: 1.5,
      end: 4,
    });
  });
});
