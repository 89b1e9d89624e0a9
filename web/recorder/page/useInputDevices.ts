// The cameras and microphones the webview can open, kept current when a
// device is plugged in or out, and re-read when asked (after a permission
// grant, labels become readable).
import { useCallback, useEffect, useState } from "react";
import type { InputDevice } from "./deviceOptions";

export type InputDevices = { cameras: InputDevice[]; microphones: InputDevice[] };

const NONE: InputDevices = { cameras: [], microphones: [] };

async function readDevices(mediaDevices: MediaDevices): Promise<InputDevices> {
  const devices = await mediaDevices.enumerateDevices();
  const of = (kind: MediaDeviceKind) =>
    devices.filter((device) => device.kind === kind).map(({ deviceId, label }) => ({ deviceId, label }));
  return { cameras: of("videoinput"), microphones: of("audioinput") };
}

export function useInputDevices(
  mediaDevices: MediaDevices | undefined = globalThis.navigator?.mediaDevices,
): InputDevices & { refresh: () => void } {
  const [devices, setDevices] = useState<InputDevices>(NONE);
  const [generation, setGeneration] = useState(0);
  const refresh = useCallback(() => setGeneration((value) => value + 1), []);

  useEffect(() => {
    if (!mediaDevices?.enumerateDevices) return;
    let current = true;
    const read = () => {
      readDevices(mediaDevices).then(
        (found) => current && setDevices(found),
        (reason: unknown) => console.error("Could not list the cameras and microphones", reason),
      );
    };
    read();
    mediaDevices.addEventListener?.("devicechange", read);
    return () => {
      current = false;
      mediaDevices.removeEventListener?.("devicechange", read);
    };
  }, [mediaDevices, generation]);

  return { ...devices, refresh };
}
