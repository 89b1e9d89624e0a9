import { estimatedListHeight, placeChoiceList, type PlacementInput } from "./choiceListPlacement";

const viewport = { width: 1000, height: 800 };

function input(
  overrides: Partial<PlacementInput> & { anchorTop?: number; anchorLeft?: number; anchorWidth?: number },
): PlacementInput {
  const { anchorTop = 100, anchorLeft = 100, anchorWidth = 120, ...rest } = overrides;
  return {
    anchor: { top: anchorTop, bottom: anchorTop + 30, left: anchorLeft, width: anchorWidth },
    viewport,
    listHeight: 200,
    listWidth: anchorWidth,
    fullWidth: false,
    ...rest,
  };
}

describe("estimatedListHeight", () => {
  it.each([
    [3, "xs", 102],
    [3, "sm", 126],
    [3, "md", 138],
    [6, "md", 240],
    [20, "xs", 240],
  ] as const)("%i options of size %s → %i px", (count, size, expected) => {
    expect(estimatedListHeight(count, size)).toBe(expected);
  });
});

describe("placeChoiceList", () => {
  it.each([
    ["room below", 100, 200, "below", 134],
    // Bottom 800 − 8 margin − (530 + 4 gap) leaves 258: enough for 200.
    ["just enough room below", 500, 200, "below", 534],
    ["too little below, enough above", 600, 200, "above", 396],
    // Below 358, above 388: above is larger though still short of 500, so it is pushed down to the margin.
    ["too little either side, more above", 400, 500, "above", 8],
    // Below 658, above 88: stays below even if it does not fit.
    ["too little either side, more below", 100, 700, "below", 92],
  ] as const)("%s", (_case, anchorTop, listHeight, side, top) => {
    const placement = placeChoiceList(input({ anchorTop, listHeight }));
    expect(placement.side).toBe(side);
    expect(placement.top).toBe(top);
  });

  it.each([
    ["narrow button: at least the button, at most 16 rem", 120, false, 120, 256],
    ["wide full-width button: exactly the button", 300, true, 300, 300],
    ["button wider than 16 rem: never narrower than the button", 300, false, 300, 300],
  ] as const)("%s", (_case, anchorWidth, fullWidth, minWidth, maxWidth) => {
    expect(placeChoiceList(input({ anchorWidth, fullWidth }))).toMatchObject({ minWidth, maxWidth });
  });

  it.each([
    ["near the right edge, moved left to stay 8 px inside", 900, 200, 792],
    ["near the left edge, kept 8 px inside", 2, 120, 8],
    ["in the middle, aligned with the button", 400, 200, 400],
  ] as const)("%s", (_case, anchorLeft, listWidth, left) => {
    expect(placeChoiceList(input({ anchorLeft, listWidth })).left).toBe(left);
  });
});
