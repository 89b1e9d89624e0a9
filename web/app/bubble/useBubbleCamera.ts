// The bubble window's own camera. It is open exactly while the bubble is shown
// with the camera on and the recording is past preparing; every change of the
// inputs closes it and opens it anew, so at most one stream is ever open.
import { useEffect, useState } from "react";
import { acquireCameraStream } from "../../recorder/sources/camera";
import { boostLowLight, LOW_LIGHT_FILTER } from "../../recorder/sources/lowLight";
import type { RecordingStatus } from "../../recorder/protocol/types";
import { cameraPlan, type PlaceholderKind } from "../../recorder/bubble/bubbleView";

export type BubbleCamera = {
  stream: MediaStream | null;
  /** The software brightening, when the camera could not brighten itself. */
  filter: string | null;
  placeholder: PlaceholderKind;
};

function stopTracks(stream: MediaStream) {
  for (const track of stream.getTracks()) track.stop();
}

const closed = (placeholder: PlaceholderKind): BubbleCamera => ({ stream: null, filter: null, placeholder });

/** The bubble is at most a few hundred pixels wide: the smaller quality is plenty. */
const BUBBLE_CAMERA_QUALITY = "720p";

export function useBubbleCamera(status: RecordingStatus): BubbleCamera {
  const [camera, setCamera] = useState<BubbleCamera>(() => closed("loading"));
  const plan = cameraPlan(status);
  const { showRecordingHub, showCamera, recordingLayout, lowLight, cameraDeviceId } = status;

  useEffect(() => {
    if (plan === "closed") {
      setCamera(closed("off"));
      return;
    }
    setCamera(closed("loading"));
    if (plan === "waiting") return;

    let superseded = false;
    let runStream: MediaStream | null = null;
    const open = async () => {
      let stream: MediaStream;
      try {
        stream = await acquireCameraStream(BUBBLE_CAMERA_QUALITY, navigator.mediaDevices, cameraDeviceId);
      } catch {
        // Refused or missing: the neutral picture, not an error.
        if (!superseded) setCamera(closed("preview"));
        return;
      }
      if (superseded) return stopTracks(stream);
      let filter: string | null = null;
      const track = stream.getVideoTracks()[0];
      if (lowLight && track) {
        const boosted = await boostLowLight(track).catch(() => false);
        if (superseded) return stopTracks(stream);
        if (!boosted) filter = LOW_LIGHT_FILTER;
      }
      runStream = stream;
      setCamera({ stream, filter, placeholder: "preview" });
    };
    void open();
    return () => {
      superseded = true;
      if (runStream) stopTracks(runStream);
    };
  }, [plan, showRecordingHub, showCamera, recordingLayout, lowLight, cameraDeviceId]);

  return camera;
}
