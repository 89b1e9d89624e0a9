import { laneAreaHeight, laneTop, overlayRowHeight, packLanes } from "./overlayLanes";

const item = (id: string, start: number, end: number) => ({ id, start, end });

function lanesById(items: ReturnType<typeof item>[]) {
  const { placed, laneCount } = packLanes(items);
  return { laneCount, lanes: Object.fromEntries(placed.map(({ item: placedItem, lane }) => [placedItem.id, lane])) };
}

describe("packLanes", () => {
  it.each([
    ["nothing", [], {}, 0],
    [
      "three overlays where only the middle one overlaps",
      [item("a", 0, 4), item("b", 4, 8), item("c", 2, 6)],
      { a: 0, b: 0, c: 1 },
      2,
    ],
    ["items listed out of time order", [item("late", 5, 6), item("early", 0, 5.5)], { early: 0, late: 1 }, 2],
    ["three stacked at once", [item("a", 1, 3), item("b", 1, 3), item("c", 2, 4)], { a: 0, b: 1, c: 2 }, 3],
    [
      "a gap freeing the first lane again",
      [item("a", 0, 2), item("b", 1, 5), item("c", 3, 4)],
      { a: 0, b: 1, c: 0 },
      2,
    ],
    [
      "equal starts placing the shorter first",
      [item("long", 0, 6), item("short", 0, 2), item("next", 2, 3)],
      { short: 0, long: 1, next: 0 },
      2,
    ],
  ])("%s", (_, items, lanes, laneCount) => {
    expect(lanesById(items)).toEqual({ lanes, laneCount });
  });
});

describe("lane sizes", () => {
  it.each([
    [0, 0, 52],
    [1, 26, 52],
    [2, 55, 63],
    [3, 84, 92],
  ])("%i lanes take %i pixels in a row of %i", (lanes, area, row) => {
    expect(laneAreaHeight(lanes)).toBe(area);
    expect(overlayRowHeight(lanes)).toBe(row);
  });

  it("puts lane 2 below two lanes and their gaps", () => {
    expect(laneTop(2)).toBe(58);
  });
});
