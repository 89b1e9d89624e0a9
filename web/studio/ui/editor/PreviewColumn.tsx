import { useState, type ReactNode } from "react";
import type { AspectRatio } from "../../model/types";
import { PlaybackBar } from "./PlaybackBar";
import { ProjectBar } from "./ProjectBar";
import type { StudioLayoutState } from "./useStudioLayoutState";
import { useFullscreen } from "./useFullscreen";
import "./studio-preview.css";

/** The playback side of the column; absent in the empty Studio, whose controls are inert. */
export interface PreviewPlayback {
  readonly editedTime: number;
  readonly editedDuration: number;
  readonly sourceDuration: number;
  readonly isPlaying: boolean;
  readonly onSeek: (editedTime: number) => void;
  readonly onTogglePlay: () => void;
  readonly onAspectRatio: (aspectRatio: AspectRatio) => void;
}

const NO_PLAYBACK: PreviewPlayback = {
  editedTime: 0,
  editedDuration: 0,
  sourceDuration: 0,
  isPlaying: false,
  onSeek: () => undefined,
  onTogglePlay: () => undefined,
  onAspectRatio: () => undefined,
};

interface PreviewColumnProps {
  readonly name: string;
  readonly aspectRatio: AspectRatio;
  readonly layout: StudioLayoutState;
  readonly playback: PreviewPlayback | null;
  /** What the stage shows: the recording's preview, or the empty Studio's invitation. */
  readonly children: ReactNode;
}

/** The middle of the workspace: project bar, stage and the controls under it. */
export function PreviewColumn({ name, aspectRatio, layout, playback, children }: PreviewColumnProps) {
  const [stage, setStage] = useState<HTMLDivElement | null>(null);
  const fullscreen = useFullscreen(stage);
  const controls = playback ?? NO_PLAYBACK;

  return (
    <section className="studio-preview-column">
      <ProjectBar
        name={name}
        aspectRatio={aspectRatio}
        onProperties={layout.inspectorAsSheet ? layout.toggleInspectorSheet : undefined}
        propertiesOpen={layout.openSheet === "inspector"}
      />
      <div ref={setStage} className="studio-stage">
        {children}
      </div>
      <div className="studio-preview-controls" inert={playback === null} data-inert={playback === null || undefined}>
        <PlaybackBar
          {...controls}
          aspectRatio={aspectRatio}
          safeZones={layout.safeZones}
          onToggleSafeZones={layout.toggleSafeZones}
          isFullscreen={fullscreen.isFullscreen}
          onToggleFullscreen={fullscreen.toggle}
        />
      </div>
    </section>
  );
}
