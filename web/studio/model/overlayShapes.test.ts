import { overlayArea, pixelArea, type MeasureText } from "./overlayShapes";
import { makeCaption, makeElement, makeText } from "./testing/fixtures";
import type { AnnotationLayer } from "./types";

// Ten pixels a character, 10 above and 3 below the baseline.
const measure: MeasureText = (text) => ({ width: text.length * 10, ascent: 10, descent: 3 });
const frame = { width: 1000, height: 500 };

describe("overlayArea", () => {
  it.each([
    ["left-aligned text starts at its anchor", "left", 500 - 12],
    ["centred text is centred on it", "center", 500 - 50 - 12],
    ["right-aligned text ends at it", "right", 500 - 100 - 12],
  ] as const)("%s (its shadow spreads 12 pixels)", (_name, align, left) => {
    const text = { ...makeText(0, 1), content: "0123456789", x: 50, y: 50, align };
    const area = overlayArea(text, frame, measure);
    expect(area.x).toBeCloseTo(left);
    expect(area.width).toBeCloseTo(100 + 24);
    // The baseline sits on the anchor.
    expect(area.y).toBeCloseTo(250 - 10 - 12);
    expect(area.y + area.height).toBeCloseTo(250 + 3 + 12);
  });

  it("grows a badge with its label and scales an element about its anchor", () => {
    const badge = { ...makeElement(0, 1), element: "badge", label: "Sale", x: 50, y: 50, scale: 100 } as const;
    const small = overlayArea(badge, frame, measure);
    const long = overlayArea({ ...badge, label: "Limited offer" }, frame, measure);
    expect(long.width - small.width).toBeCloseTo(90);
    const doubled = overlayArea({ ...badge, scale: 200 }, frame, measure);
    expect(doubled.x + doubled.width / 2).toBeCloseTo(500);
    expect(doubled.height).toBeCloseTo(2 * (small.height - 4) + 4);
  });

  it("keeps a caption's box within 90 % of the frame however long its text", () => {
    const caption = { ...makeCaption(0, 1), content: "x".repeat(30), x: 50, y: 92 };
    expect(overlayArea(caption, frame, measure).width).toBeCloseTo(300 + 24 + 4);
    const long = { ...caption, content: "x".repeat(200) };
    // The text itself may run past its capped box; the area covers both.
    expect(overlayArea(long, frame, measure).width).toBeCloseTo(2000 + 4);
  });

  it.each([
    ["callout", 50 + 12, -18],
    ["circle", 50, -8 - 25.25],
    ["underline", 50, -10],
  ] as const)("places a %s note around its anchor", (style, halfWidth, top) => {
    const note: AnnotationLayer = {
      id: "n",
      kind: "annotation",
      style,
      content: "abcdefghij",
      x: 50,
      y: 50,
      start: 0,
      end: 1,
    };
    const area = overlayArea(note, frame, measure);
    expect(area.x + area.width / 2).toBeCloseTo(500);
    expect(area.width).toBeCloseTo(2 * halfWidth + 4);
    expect(area.y).toBeCloseTo(250 + top - 2);
  });
});

describe("pixelArea", () => {
  it("widens to whole pixels", () => {
    expect(pixelArea({ x: 10.4, y: -3.2, width: 5.2, height: 1 })).toEqual({ x: 10, y: -4, width: 6, height: 2 });
  });
});
