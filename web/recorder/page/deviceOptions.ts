// The camera and microphone choices the recorder page offers, from the
// webview's device list. Pure: devices in, options out.
import type { Option } from "../preferences/options";
import { isInfraredCameraLabel } from "../sources/camera";

export type InputDevice = { deviceId: string; label: string };

/** The microphone select's value for "no microphone". Never a real device id. */
export const MICROPHONE_OFF = "off";
/** The automatic choice: the system's default microphone, or the first camera that is not infrared. */
export const AUTOMATIC_DEVICE = "";

/**
 * Labels stay empty until the user has allowed the camera or microphone once;
 * such devices are numbered instead. Chromium's "default" and "communications"
 * entries repeat a real device and are left out: "Automatic" stands for them.
 */
function devicesAsOptions(devices: readonly InputDevice[], noun: string): Option<string>[] {
  return devices
    .filter((device) => device.deviceId !== "default" && device.deviceId !== "communications")
    .map((device, index) => ({ value: device.deviceId, label: device.label || `${noun} ${index + 1}` }));
}

/** A chosen device that is unplugged still shows, so the choice is not lost silently. */
function withChosen(options: Option<string>[], chosenId: string, noun: string): Option<string>[] {
  if (!chosenId || options.some((option) => option.value === chosenId)) return options;
  return [...options, { value: chosenId, label: `${noun} not connected` }];
}

export function microphoneOptions(devices: readonly InputDevice[], chosenId: string): Option<string>[] {
  return [
    { value: MICROPHONE_OFF, label: "Off" },
    { value: AUTOMATIC_DEVICE, label: "System default" },
    ...withChosen(devicesAsOptions(devices, "Microphone"), chosenId, "Microphone"),
  ];
}

export function cameraOptions(devices: readonly InputDevice[], chosenId: string): Option<string>[] {
  const cameras = devicesAsOptions(devices, "Camera").filter((option) => !isInfraredCameraLabel(option.label));
  return [{ value: AUTOMATIC_DEVICE, label: "Automatic" }, ...withChosen(cameras, chosenId, "Camera")];
}

/** The microphone select's value for the stored choice. */
export function microphoneValue(mic: boolean, chosenId: string): string {
  return mic ? chosenId : MICROPHONE_OFF;
}

/** The preference fields a microphone choice sets; turning it off keeps the device for next time. */
export function microphoneChoice(
  value: string,
  devices: readonly InputDevice[],
): { mic: boolean; microphoneDeviceId?: string; microphoneDeviceLabel?: string } {
  if (value === MICROPHONE_OFF) return { mic: false };
  return { mic: true, microphoneDeviceId: value, microphoneDeviceLabel: deviceLabel(devices, value) };
}

/**
 * The id under which the chosen device is listed now: its stored id, or,
 * when the web engine has given it another id since, the device of the same
 * name. Empty stays empty (the automatic choice); a device that is not
 * plugged in keeps its stored id.
 */
export function currentDeviceId(devices: readonly InputDevice[], chosenId: string, chosenLabel: string): string {
  if (!chosenId || devices.some((device) => device.deviceId === chosenId)) return chosenId;
  const sameName = chosenLabel ? devices.find((device) => device.label === chosenLabel) : undefined;
  return sameName?.deviceId ?? chosenId;
}

export function deviceLabel(devices: readonly InputDevice[], deviceId: string): string {
  return devices.find((device) => device.deviceId === deviceId)?.label ?? "";
}
