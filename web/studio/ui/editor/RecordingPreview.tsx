import type { AspectRatio } from "../../model/types";
import { PreviewFrame } from "./PreviewFrame";
import { SafeZoneGuide } from "./SafeZoneGuide";

interface RecordingPreviewProps {
  readonly url: string;
  readonly aspectRatio: AspectRatio;
  readonly showSafeZones: boolean;
  readonly onVideo: (video: HTMLVideoElement | null) => void;
  /** Called with the video's duration once known; never with an unknown (infinite) one. */
  readonly onDuration: (duration: number) => void;
}

/**
 * The recording letterboxed in the project's frame. It shows the source
 * picture as it is; framing, looks and overlays are not drawn here.
 */
export function RecordingPreview({ url, aspectRatio, showSafeZones, onVideo, onDuration }: RecordingPreviewProps) {
  return (
    <PreviewFrame aspectRatio={aspectRatio}>
      <video
        ref={onVideo}
        className="studio-preview-video"
        src={url}
        playsInline
        preload="metadata"
        onLoadedMetadata={(event) => {
          const { duration } = event.currentTarget;
          if (Number.isFinite(duration)) onDuration(duration);
        }}
      />
      {showSafeZones && aspectRatio === "9:16" && <SafeZoneGuide />}
    </PreviewFrame>
  );
}
