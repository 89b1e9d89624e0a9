import type { CSSProperties } from "react";
import { effectFilter } from "../../model/effects";
import type { OverlayKind, StudioProject } from "../../model/types";
import { PreviewFrame } from "../editor/PreviewFrame";
import { SafeZoneGuide } from "../editor/SafeZoneGuide";
import type { SelectedOverlay } from "../editor/studioKeyboard";
import { cropClipPath, frameBackground, frameTransform, pictureFit } from "./frameStyle";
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

/**
 * The recording as the edit will look: framed, cropped and coloured by the
 * page's styling, with the overlays of the moment drawn on top. The export
 * renders the same settings itself; this only has to match it closely.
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
  const frameStyle: CSSProperties = { transform: frameTransform(transform), background: frameBackground(adjust) };
  const pictureStyle: CSSProperties = { objectFit: pictureFit(adjust.frameFit), filter: effectFilter(project.effects) };

  return (
    <PreviewFrame aspectRatio={transform.aspectRatio}>
      <div className="studio-stage-frame" style={frameStyle}>
        {adjust.backgroundType === "blur" && (
          <video
            className="studio-stage-backdrop"
            src={url}
            muted
            playsInline
            preload="auto"
            aria-hidden="true"
            tabIndex={-1}
            style={{ filter: `blur(${adjust.backgroundBlur}px)` }}
          />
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
              const { duration } = event.currentTarget;
              if (Number.isFinite(duration)) onLoadedMetadata(duration);
            }}
          />
          {project.audio.waveformOnVideo && (
            <WaveformStrip
              peaks={waveform.peaks}
              loading={waveform.loading}
              duration={sourceDuration}
              sourceTime={sourceTime}
            />
          )}
          <OverlayLayer
            overlays={project}
            mediaAssets={project.mediaAssets}
            mediaUrls={mediaUrls}
            sourceTime={sourceTime}
            selectedOverlay={selectedOverlay}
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
