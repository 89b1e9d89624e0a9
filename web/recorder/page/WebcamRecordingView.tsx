import { useStreamOnVideo } from "./useStreamOnVideo";
import { RecordingControlButtons } from "./RecordingControlButtons";
import "./live-views.css";

export type WebcamRecordingViewProps = {
  stream: MediaStream | null;
  elapsed: string;
  countdown: number | null;
  isPaused: boolean;
  onTogglePause: () => void;
  onFinish: () => void;
  onAddChapter?: () => void;
  videoFilter: string | null;
};

/** The camera filling the window during a webcam recording, with the timer and the controls. */
export function WebcamRecordingView({
  stream,
  elapsed,
  countdown,
  isPaused,
  onTogglePause,
  onFinish,
  onAddChapter,
  videoFilter,
}: WebcamRecordingViewProps) {
  const videoRef = useStreamOnVideo(stream);
  const counting = countdown !== null;

  return (
    <div className="webcam-view">
      {stream ? (
        <video
          ref={videoRef}
          className="webcam-view-video"
          aria-label="Webcam preview"
          muted
          playsInline
          autoPlay
          style={videoFilter ? { filter: videoFilter } : undefined}
        />
      ) : (
        <p className="webcam-view-empty">Camera preview</p>
      )}
      <div className="webcam-view-shade webcam-view-shade--top" aria-hidden="true" />
      <div className="webcam-view-shade webcam-view-shade--bottom" aria-hidden="true" />

      <div className="webcam-view-timer">
        <span className={`live-dot${isPaused ? " live-dot--paused" : ""}`} aria-hidden="true" />
        <span className="webcam-view-time">{counting ? `Starting in ${countdown}` : elapsed}</span>
        {isPaused && !counting && <span className="webcam-view-paused">Paused</span>}
      </div>

      <div className="webcam-view-bottom">
        <span className="webcam-view-caption">Webcam recording</span>
        <RecordingControlButtons
          className="webcam-view-actions"
          isPaused={isPaused}
          onTogglePause={onTogglePause}
          onFinish={onFinish}
          onAddChapter={onAddChapter}
        />
      </div>
    </div>
  );
}
