import { studioText } from "../text/studioText";
import { oneDecimal } from "../widgets/overlayTiming";

/** "{start}s – {end}s", each with one decimal: the detail line of a layer's remove row. */
export function overlayTimingText(start: number, end: number): string {
  return studioText("studioOverlayTiming", { start: oneDecimal(start), end: oneDecimal(end) });
}
