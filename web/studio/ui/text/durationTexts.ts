// The two lengths the Studio shows side by side: the edit's, which the
// preview's clock counts in, and the original recording's, which the
// timeline's axis is drawn in.
import { formatClock } from "../../model/clock";
import { studioText } from "./studioText";

export function editedDurationText(seconds: number): string {
  return `${studioText("studioEditedDuration")}: ${formatClock(seconds)}`;
}

export function originalDurationText(seconds: number): string {
  return `${studioText("studioOriginalDuration")}: ${formatClock(seconds)}`;
}
