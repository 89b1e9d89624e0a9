import { keyActionFor, type KeyPress, type KeySelection, type StudioKeyAction } from "./studioKeyboard";

const NOTHING: KeySelection = { overlay: null, segmentId: null };
const SEGMENT: KeySelection = { overlay: null, segmentId: "s1" };
const OVERLAY: KeySelection = { overlay: { kind: "text", id: "t1" }, segmentId: "s1" };

function press(key: string, modifiers: Partial<Omit<KeyPress, "key">> = {}): KeyPress {
  return { key, ctrlKey: false, metaKey: false, shiftKey: false, altKey: false, ...modifiers };
}

describe("keyActionFor", () => {
  it.each<[string, KeyPress, KeySelection, StudioKeyAction | null]>([
    ["Space plays or pauses", press(" "), NOTHING, { type: "togglePlay" }],
    ["Ctrl+Z undoes", press("z", { ctrlKey: true }), NOTHING, { type: "undo" }],
    ["Cmd+Z undoes", press("z", { metaKey: true }), NOTHING, { type: "undo" }],
    ["Ctrl+Shift+Z redoes", press("Z", { ctrlKey: true, shiftKey: true }), NOTHING, { type: "redo" }],
    ["Cmd+Shift+Z redoes", press("z", { metaKey: true, shiftKey: true }), NOTHING, { type: "redo" }],
    ["Ctrl+Y redoes", press("y", { ctrlKey: true }), NOTHING, { type: "redo" }],
    ["Cmd+Y redoes", press("y", { metaKey: true }), NOTHING, { type: "redo" }],
    ["a plain Z does nothing", press("z"), SEGMENT, null],
    ["s splits", press("s"), NOTHING, { type: "splitAtPlayhead" }],
    ["S splits", press("S", { shiftKey: true }), NOTHING, { type: "splitAtPlayhead" }],
    ["Ctrl+S is left to others", press("s", { ctrlKey: true }), SEGMENT, null],
    ["Cmd+S is left to others", press("s", { metaKey: true }), SEGMENT, null],
    [
      "Alt+Left moves the segment back",
      press("ArrowLeft", { altKey: true }),
      SEGMENT,
      { type: "moveSegment", delta: -1 },
    ],
    [
      "Alt+Right moves the segment on",
      press("ArrowRight", { altKey: true }),
      SEGMENT,
      { type: "moveSegment", delta: 1 },
    ],
    ["Alt+Right without a segment is not handled", press("ArrowRight", { altKey: true }), NOTHING, null],
    ["Alt+Up is not a segment move", press("ArrowUp", { altKey: true }), SEGMENT, null],
    [
      "Alt+Right with an overlay nudges the overlay",
      press("ArrowRight", { altKey: true }),
      OVERLAY,
      { type: "nudgeOverlay", dx: 1, dy: 0 },
    ],
    ["Left nudges the overlay", press("ArrowLeft"), OVERLAY, { type: "nudgeOverlay", dx: -1, dy: 0 }],
    [
      "Shift+Right nudges by 5",
      press("ArrowRight", { shiftKey: true }),
      OVERLAY,
      { type: "nudgeOverlay", dx: 5, dy: 0 },
    ],
    ["Up nudges upwards", press("ArrowUp"), OVERLAY, { type: "nudgeOverlay", dx: 0, dy: -1 }],
    [
      "Shift+Down nudges down by 5",
      press("ArrowDown", { shiftKey: true }),
      OVERLAY,
      { type: "nudgeOverlay", dx: 0, dy: 5 },
    ],
    ["Left without an overlay is not handled", press("ArrowLeft"), SEGMENT, null],
    ["Down without an overlay is not handled", press("ArrowDown"), SEGMENT, null],
    ["Escape clears the overlay selection", press("Escape"), OVERLAY, { type: "clearOverlaySelection" }],
    ["Escape without an overlay is not handled", press("Escape"), SEGMENT, null],
    ["Delete removes the selected overlay", press("Delete"), OVERLAY, { type: "removeOverlay" }],
    ["Backspace removes the selected overlay", press("Backspace"), OVERLAY, { type: "removeOverlay" }],
    ["Delete without an overlay deletes the segment", press("Delete"), SEGMENT, { type: "deleteSegment" }],
    ["Backspace without an overlay deletes the segment", press("Backspace"), SEGMENT, { type: "deleteSegment" }],
    ["other keys are not handled", press("a"), OVERLAY, null],
  ])("%s", (_name, keyPress, selection, expected) => {
    expect(keyActionFor(keyPress, selection)).toEqual(expected);
  });
});
