// Where a choice list's floating options go. Kept free of the DOM so the
// placement rules can be checked against plain numbers.

export type ChoiceListSize = "xs" | "sm" | "md";

/** Window margin the list never crosses. */
export const WINDOW_MARGIN = 8;
/** Space between the button and the list. */
export const LIST_GAP = 4;
const REM = 16;
const MAX_LIST_WIDTH = 16 * REM;
const MAX_LIST_HEIGHT = 240;
const LIST_PADDING = 12;
const OPTION_HEIGHT: Record<ChoiceListSize, number> = { xs: 30, sm: 38, md: 42 };

/** The height assumed for a list that has not been laid out yet. */
export function estimatedListHeight(optionCount: number, size: ChoiceListSize): number {
  return Math.min(optionCount * OPTION_HEIGHT[size] + LIST_PADDING, MAX_LIST_HEIGHT);
}

export interface AnchorBox {
  readonly top: number;
  readonly bottom: number;
  readonly left: number;
  readonly width: number;
}

export interface PlacementInput {
  readonly anchor: AnchorBox;
  readonly viewport: { readonly width: number; readonly height: number };
  /** Measured height of the list, or the estimate before it is laid out. */
  readonly listHeight: number;
  /** Measured width of the list; before layout, the button's width. */
  readonly listWidth: number;
  /** A full-width choice gets a list exactly as wide as its button. */
  readonly fullWidth: boolean;
}

export interface ListPlacement {
  readonly side: "below" | "above";
  readonly top: number;
  readonly left: number;
  readonly minWidth: number;
  readonly maxWidth: number;
}

export function placeChoiceList({ anchor, viewport, listHeight, listWidth, fullWidth }: PlacementInput): ListPlacement {
  const roomBelow = viewport.height - WINDOW_MARGIN - (anchor.bottom + LIST_GAP);
  const roomAbove = anchor.top - LIST_GAP - WINDOW_MARGIN;
  const side = roomBelow < listHeight && (roomAbove >= listHeight || roomAbove >= roomBelow) ? "above" : "below";

  const widest = viewport.width - 2 * WINDOW_MARGIN;
  const minWidth = Math.min(anchor.width, widest);
  const maxWidth = fullWidth ? minWidth : Math.min(Math.max(MAX_LIST_WIDTH, minWidth), widest);
  const width = Math.min(Math.max(listWidth, minWidth), maxWidth);

  const wantedTop = side === "below" ? anchor.bottom + LIST_GAP : anchor.top - LIST_GAP - listHeight;
  const top = clamp(wantedTop, WINDOW_MARGIN, viewport.height - WINDOW_MARGIN - listHeight);
  const left = clamp(anchor.left, WINDOW_MARGIN, viewport.width - WINDOW_MARGIN - width);
  return { side, top, left, minWidth, maxWidth };
}

/** Keeps `value` in [low, high]; when the range is empty the low bound wins, so the list's top-left stays visible. */
function clamp(value: number, low: number, high: number): number {
  return Math.max(low, Math.min(value, high));
}
