// Brightening a dim webcam: first by asking the camera itself (exposure
// compensation, then brightness), which keeps noise low; the caller falls back
// to the software filter only when neither control moved.

export const LOW_LIGHT_FILTER = "brightness(1.18) contrast(1.06) saturate(1.04)";

const EXPOSURE_HEADROOM_SHARE = 0.35;
const BRIGHTNESS_HEADROOM_SHARE = 0.2;
/** Smaller read-back changes count as the camera having ignored the request. */
const CHANGE_THRESHOLD = 0.01;

type Range = { min?: number; max?: number };
type ImageControl = "exposureCompensation" | "brightness";

/** The value to ask for: the given share of the control's whole range above the current value. */
export function raisedControlValue(range: Range, current: unknown, share: number): number | null {
  if (typeof range.max !== "number") return null;
  const low = typeof range.min === "number" ? range.min : 0;
  const from = typeof current === "number" ? current : low;
  return Math.min(range.max, from + Math.max(0, range.max - low) * share);
}

async function raiseControl(
  track: MediaStreamTrack,
  control: ImageControl,
  range: Range | undefined,
  share: number,
): Promise<boolean> {
  if (!range || (typeof range.min !== "number" && typeof range.max !== "number")) return false;
  const settings = track.getSettings() as Record<string, unknown>;
  const low = typeof range.min === "number" ? range.min : 0;
  const current = typeof settings[control] === "number" ? (settings[control] as number) : low;
  const target = raisedControlValue(range, settings[control], share);
  if (target === null) return false;
  try {
    await track.applyConstraints({ advanced: [{ [control]: target } as MediaTrackConstraintSet] });
  } catch {
    return false;
  }
  const after = (track.getSettings() as Record<string, unknown>)[control];
  return typeof after === "number" && Math.abs(after - current) > CHANGE_THRESHOLD;
}

/** True when the camera took a brighter setting; false: brighten with LOW_LIGHT_FILTER. */
export async function boostLowLight(track: MediaStreamTrack): Promise<boolean> {
  if (track.kind !== "video") return false;
  const capabilities = (track.getCapabilities?.() ?? {}) as Record<string, Range | undefined>;
  if (await raiseControl(track, "exposureCompensation", capabilities.exposureCompensation, EXPOSURE_HEADROOM_SHARE)) {
    return true;
  }
  return raiseControl(track, "brightness", capabilities.brightness, BRIGHTNESS_HEADROOM_SHARE);
}
