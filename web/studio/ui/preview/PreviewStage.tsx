import { useState, type CSSProperties } from "react";
import { backdropRect, cropRect, knownSize, picturePlacement, pictureRect, type Size } from "../../model/composition";
import { FRAME_SIZE } from "../../model/defaults";
import { effectFilter } from "../../model/effects";
import type { OverlayKind, StudioProject } from "../../model/types";
import { PreviewFrame } from "../common/PreviewFrame";
import { SafeZoneGuide } from "../common/SafeZoneGuide";
import type { SelectedOverlay } from "../common/studioKeyboard";
import { useElementSize } from "../../../ui/useElementSize";
import { cropClipPath, frameBackground, rectStyle, stageScale } from "./frameStyle";
import { OverlayLayer } from "./OverlayLayer";
import type { WaveformPeaks } from "./useWaveformPeaks";
import { WaveformStrip } from "./WaveformStrip";
import "./preview-stage.css";

type StageProject = Pick<
  StudioProject,
  | "effects"
  | "transform"
  | "adjust"
  | "audio"
  | "mediaAssets"
  | "mediaLayers"
  | "textLayers"
  | "elementLayers"
  | "annotationLayers"
  | "captions"
>;

export interface PreviewStageProps {
  /** The recording's playable URL. */
  readonly url: string;
  readonly project: StageProject;
  readonly mediaUrls: ReadonlyMap<string, string>;
  readonly sourceTime: number;
  /** D: the source duration, for the waveform's playhead. */
  readonly sourceDuration: number;
  readonly selectedOverlay: SelectedOverlay | null;
  readonly showSafeZones: boolean;
  readonly waveform: WaveformPeaks;
  readonly onVideo: (video: HTMLVideoElement | null) => void;
  /** Called with the video's duration once known; never with an unknown (infinite) one. */
  readonly onLoadedMetadata: (duration: number) => void;
  readonly onSelectOverlay: (overlay: SelectedOverlay | null) => void;
  /** Moves an overlay during a drag, without recording history. */
  readonly onMoveOverlay: (kind: OverlayKind, id: string, x: number, y: number) => void;
  readonly onDragComplete: () => void;
}

const UNKNOWN: Size = { width: 0, height: 0 };

/**
 * The recording as the edit will look. The stage is laid out in the output's
 * own pixels by the same composition numbers the export draws by (picture,
 * crop, background, overlays) and scaled as a whole to the preview's size.
 */
export function PreviewStage({
  url,
  project,
  mediaUrls,
  sourceTime,
  sourceDuration,
  selectedOverlay,
  showSafeZones,
  waveform,
  onVideo,
  onLoadedMetadata,
  onSelectOverlay,
  onMoveOverlay,
  onDragComplete,
}: PreviewStageProps) {
  const { transform, adjust } = project;
  const output = FRAME_SIZE[transform.aspectRatio];
  const [box, setBox] = useState<HTMLDivElement | null>(null);
  const scale = stageScale(useElementSize(box), output);
  const [sourceSize, setSourceSize] = useState<Size>(UNKNOWN);
  const source = knownSize(sourceSize, output);
  const placement = picturePlacement(transform, adjust.frameFit, cropRect(adjust, output), output, source);

  const stageStyle = {
    width: output.width,
    height: output.height,
    transform: `scale(${scale})`,
    background: frameBackground(adjust),
    "--studio-stage-px": scale > 0 ? `${1 / scale}px` : "1px",
  } as CSSProperties;
  const pictureStyle: CSSProperties = {
    ...rectStyle(pictureRect(placement, source)),
    transform: placement.rotationRadians === 0 ? undefined : `rotate(${placement.rotationRadians}rad)`,
    filter: effectFilter(project.effects),
  };

  return (
    <PreviewFrame aspectRatio={transform.aspectRatio}>
      <div ref={setBox} className="studio-stage-box">
        <div className="studio-stage-frame" style={stageStyle}>
          {adjust.backgroundType === "blur" && (
            <>
              <video
                className="studio-stage-backdrop"
                src={url}
                muted
                playsInline
                preload="auto"
                aria-hidden="true"
                tabIndex={-1}
                style={{ ...rectStyle(backdropRect(output, source)), filter: `blur(${adjust.backgroundBlur}px)` }}
              />
              <div className="studio-stage-shade" />
            </>
          )}
          <div className="studio-stage-crop" style={{ clipPath: cropClipPath(adjust) }}>
            <video
              ref={onVideo}
              className="studio-stage-picture"
              src={url}
              playsInline
              preload="metadata"
              style={pictureStyle}
              onLoadedMetadata={(event) => {
                const { duration, videoWidth, videoHeight } = event.currentTarget;
                setSourceSize({ width: videoWidth, height: videoHeight });
                if (Number.isFinite(duration)) onLoadedMetadata(duration);
              }}
            />
            {project.audio.waveformOnVideo && (
              <WaveformStrip
                peaks={waveform.peaks}
                loading={waveform.loading}
                duration={sourceDuration}
                sourceTime={sourceTime}
                stageScale={scale}
              />
            )}
          </div>
          <OverlayLayer
            overlays={project}
            mediaAssets={project.mediaAssets}
            mediaUrls={mediaUrls}
            sourceTime={sourceTime}
            selectedOverlay={selectedOverlay}
            frame={output}
            onClearSelection={() => onSelectOverlay(null)}
            onSelectOverlay={onSelectOverlay}
            onMoveOverlay={onMoveOverlay}
            onDragComplete={onDragComplete}
          />
          {showSafeZones && transform.aspectRatio === "9:16" && <SafeZoneGuide />}
        </div>
      </div>
    </PreviewFrame>
  );
}
