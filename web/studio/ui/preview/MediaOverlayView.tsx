import { useEffect, useState } from "react";
import type { Size } from "../../model/composition";
import type { MediaLayer } from "../../model/types";
import { clipSeekTarget, type MediaSource } from "../../model/overlayPlacement";

interface MediaOverlayViewProps {
  readonly layer: MediaLayer;
  readonly source: MediaSource;
  readonly sourceTime: number;
  /** The picture's own size, once it has loaded. */
  readonly onNaturalSize: (size: Size) => void;
}

/**
 * An imported picture or clip. Clips are never played: they are seeked to
 * follow the recording, which keeps them in step with pausing, scrubbing and
 * jumps over cuts at no extra cost.
 */
export function MediaOverlayView({ layer, source, sourceTime, onNaturalSize }: MediaOverlayViewProps) {
  const [clip, setClip] = useState<HTMLVideoElement | null>(null);

  useEffect(() => {
    if (!clip) return;
    const target = clipSeekTarget(layer, sourceTime, clip.currentTime);
    if (target !== null) clip.currentTime = target;
  }, [clip, layer, sourceTime]);

  const style = { opacity: layer.opacity / 100 };
  if (source.type === "image") {
    return (
      <img
        className="studio-overlay-picture"
        src={source.url}
        alt=""
        draggable={false}
        style={style}
        onLoad={(event) =>
          onNaturalSize({ width: event.currentTarget.naturalWidth, height: event.currentTarget.naturalHeight })
        }
      />
    );
  }
  return (
    <video
      ref={setClip}
      className="studio-overlay-picture"
      src={source.url}
      muted
      playsInline
      preload="auto"
      style={style}
      onLoadedMetadata={(event) =>
        onNaturalSize({ width: event.currentTarget.videoWidth, height: event.currentTarget.videoHeight })
      }
    />
  );
}
