// The chosen camera, open while the preview dialog shows it, so the user sees
// themselves in the bubble before recording. Released when the dialog closes
// or the choice changes; a refusal leaves the neutral picture.
import { useEffect, useState } from "react";
import { acquireCameraStream } from "../sources/camera";

export function usePreviewCamera(
  cameraDeviceId: string,
  mediaDevices: MediaDevices | undefined = globalThis.navigator?.mediaDevices,
): MediaStream | null {
  const [stream, setStream] = useState<MediaStream | null>(null);
  useEffect(() => {
    if (!mediaDevices?.getUserMedia) return;
    let current = true;
    let opened: MediaStream | null = null;
    acquireCameraStream("720p", mediaDevices, cameraDeviceId).then(
      (camera) => {
        if (!current) return camera.getTracks().forEach((track) => track.stop());
        opened = camera;
        setStream(camera);
      },
      (reason: unknown) => console.warn("The preview has no camera", reason),
    );
    return () => {
      current = false;
      opened?.getTracks().forEach((track) => track.stop());
      setStream(null);
    };
  }, [cameraDeviceId, mediaDevices]);
  return stream;
}
