// Opens the webcam: the right device (not an infrared face-login sensor), the
// best size the preset allows, with ever looser constraints when a camera
// cannot meet them.
import { qualityPresetFor, type Quality } from "../preferences/preferences";
import { setVideoContentHint } from "./contentHint";
import { failureName } from "./failure";

const INFRARED_LABEL = /infrared|\bir (?:camera|webcam)\b|windows hello/i;

export function isInfraredCameraLabel(label: string): boolean {
  return INFRARED_LABEL.test(label);
}

/**
 * The device to ask for first; undefined: let the webview choose. The user's
 * chosen camera wins while it is plugged in; otherwise the automatic choice.
 */
export async function pickCameraDevice(
  mediaDevices: MediaDevices = navigator.mediaDevices,
  chosenDeviceId = "",
): Promise<MediaDeviceInfo | undefined> {
  if (!mediaDevices?.enumerateDevices) return undefined;
  let devices: MediaDeviceInfo[];
  try {
    devices = await mediaDevices.enumerateDevices();
  } catch {
    return undefined;
  }
  // Before the first camera permission labels are empty, so the first input is taken.
  const videoInputs = devices.filter((device) => device.kind === "videoinput");
  const chosen = chosenDeviceId ? videoInputs.find((device) => device.deviceId === chosenDeviceId) : undefined;
  if (chosen) return chosen;
  return videoInputs.find((device) => !isInfraredCameraLabel(device.label)) ?? videoInputs[0];
}

type DeviceSelector = Pick<MediaTrackConstraints, "deviceId" | "facingMode">;

export function cameraConstraintLadder(quality: Quality, selector: DeviceSelector): MediaTrackConstraints[] {
  const { cameraIdeal: ideal, cameraFallback: fallback } = qualityPresetFor(quality);
  const frameRate = { ideal: 30, max: 60 };
  return [
    {
      ...selector,
      width: { ideal: ideal.width },
      height: { ideal: ideal.height },
      aspectRatio: { ideal: 16 / 9 },
      frameRate,
    },
    { ...selector, width: { ideal: ideal.width }, height: { ideal: ideal.height }, frameRate },
    {
      ...selector,
      width: { ideal: fallback.width },
      height: { ideal: fallback.height },
      frameRate: { ideal: 30 },
    },
    { ...selector },
  ];
}

/** Permission refusals end the search: no other device or size would be allowed either. */
const PERMISSION_FAILURES = new Set(["NotAllowedError", "SecurityError"]);

export async function acquireCameraStream(
  quality: Quality,
  mediaDevices: MediaDevices = navigator.mediaDevices,
  chosenDeviceId = "",
): Promise<MediaStream> {
  const device = await pickCameraDevice(mediaDevices, chosenDeviceId);
  const selectors: DeviceSelector[] = device
    ? [{ deviceId: { exact: device.deviceId } }, { facingMode: "user" }]
    : [{ facingMode: "user" }];
  let lastFailure: unknown = new Error("No camera request was made.");
  for (const selector of selectors) {
    for (const video of cameraConstraintLadder(quality, selector)) {
      let stream: MediaStream;
      try {
        stream = await mediaDevices.getUserMedia({ video, audio: false });
      } catch (reason) {
        if (PERMISSION_FAILURES.has(failureName(reason))) throw reason;
        lastFailure = reason;
        continue;
      }
      const track = stream.getVideoTracks()[0];
      if (track) await upgradeCameraTrack(track, quality);
      return stream;
    }
  }
  throw lastFailure;
}

/** Cameras often open below what they can do; ask once more for the preset's size. */
export async function upgradeCameraTrack(track: MediaStreamTrack, quality: Quality): Promise<void> {
  const { cameraIdeal: ideal } = qualityPresetFor(quality);
  const capabilities = track.getCapabilities?.() ?? {};
  const settings = track.getSettings();
  const maxWidth = capabilities.width?.max;
  const maxHeight = capabilities.height?.max;
  if (maxWidth !== undefined && maxHeight !== undefined) {
    const targetWidth = Math.min(ideal.width, maxWidth);
    const targetHeight = Math.min(ideal.height, maxHeight);
    if ((settings.width ?? 0) < targetWidth || (settings.height ?? 0) < targetHeight) {
      await track
        .applyConstraints({
          width: { ideal: targetWidth },
          height: { ideal: targetHeight },
          frameRate: { ideal: 30, max: 60 },
        })
        .catch(() => undefined);
    }
  }
  setVideoContentHint(track, "detail");
}
