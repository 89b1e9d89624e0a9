import { Camera, Globe, LoaderCircle, Monitor, type LucideIcon } from "lucide-react";
import { useId } from "react";
import type { RecordingLayout, RecordingSource } from "../controller/types";
import { RecordingControlButtons } from "./RecordingControlButtons";
import { toastSubtitle, toastTitle, type ToastMode } from "./recordingToastTexts";
import "./live-views.css";

export type RecordingStatusToastProps = {
  mode: ToastMode;
  source: RecordingSource;
  elapsed: string;
  countdown: number | null;
  isPaused: boolean;
  onTogglePause: () => void;
  onFinish: () => void;
  onAddChapter?: () => void;
  canSwitchView: boolean;
  recordingLayout: RecordingLayout;
  onSwitchView?: () => void;
};

const SOURCE_ICONS: Record<RecordingSource, LucideIcon> = {
  screen: Monitor,
  tab: Globe,
  webcam: Camera,
};

/** The in-window recording card, for when the floating controls could not be shown. */
export function RecordingStatusToast(props: RecordingStatusToastProps) {
  const { mode, source, elapsed, countdown, isPaused, canSwitchView, recordingLayout, onSwitchView } = props;
  const titleId = useId();
  const recording = mode === "recording";
  const SourceIcon = SOURCE_ICONS[source];

  return (
    <section
      className="recording-toast"
      role="status"
      aria-live={mode === "countdown" ? "assertive" : "polite"}
      aria-labelledby={titleId}
    >
      <div className="recording-toast-main">
        <span className="recording-toast-box" aria-hidden="true">
          {mode === "preparing" && <LoaderCircle className="recording-toast-spinner" size={20} />}
          {mode === "countdown" && <span className="recording-toast-digit">{countdown}</span>}
          {recording && <span className={`live-dot${isPaused ? " live-dot--paused" : ""}`} />}
        </span>
        <div className="recording-toast-text">
          <p className="recording-toast-title">
            <span id={titleId}>{toastTitle(props)}</span>
            {recording && <span className="recording-toast-elapsed">{elapsed}</span>}
          </p>
          <p className="recording-toast-subtitle">
            {recording && <SourceIcon size={12} aria-hidden="true" />}
            {toastSubtitle(props)}
          </p>
        </div>
      </div>
      {recording && (
        <RecordingControlButtons
          className="recording-toast-actions"
          isPaused={isPaused}
          onTogglePause={props.onTogglePause}
          onFinish={props.onFinish}
          onAddChapter={props.onAddChapter}
          viewSwitch={canSwitchView && onSwitchView ? { layout: recordingLayout, onSwitch: onSwitchView } : undefined}
        />
      )}
      {recording && canSwitchView && (
        <p className="recording-toast-footnote">Switch between screen and camera anytime — one continuous recording.</p>
      )}
    </section>
  );
}
