import { Camera, Circle, Monitor, Settings, ShieldCheck, Speaker, Volume2 } from "lucide-react";
import { useEffect, useLayoutEffect, useRef, useState } from "react";
import { usePressOutside } from "../../ui/usePressOutside";
import { CAPTURE_TARGET_OPTIONS, SYSTEM_AUDIO_OPTIONS } from "../preferences/options";
import { modeFromPreferences, preferencesForMode, type RecordingPreferences } from "../preferences/preferences";
import { listCaptureSources } from "../sources/captureSources";
import { CaptureTargetGrid } from "./CaptureTargetGrid";
import {
  cameraOptions,
  currentDeviceId,
  deviceLabel,
  microphoneChoice,
  microphoneOptions,
  microphoneValue,
} from "./deviceOptions";
import { MicrophoneLevelMeter } from "./MicrophoneLevelMeter";
import { HotkeyHint } from "./HotkeyHint";
import { ModeCards } from "./ModeCards";
import { PreviewDialog } from "./PreviewDialog";
import { SelectField } from "./SelectField";
import { SettingsPopover } from "./SettingsPopover";
import { useCaptureTargets } from "./useCaptureTargets";
import { useDisplayedSaveFolder } from "./useDisplayedSaveFolder";
import { useInputDevices } from "./useInputDevices";
import { useMicrophoneLevel } from "./useMicrophoneLevel";
import "../../ui/button.css";
import "./recorder-page.css";

export type HomeRecorderPageProps = {
  preferences: RecordingPreferences;
  onChange: (fields: Partial<RecordingPreferences>) => void;
  onStart: () => void;
  isBusy: boolean;
  selectedNativeSourceId: string;
  onSelectNativeSource: (id: string) => void;
};

/** The "record" screen: what to record, with what, and the start button. */
export function HomeRecorderPage({
  preferences,
  onChange,
  onStart,
  isBusy,
  selectedNativeSourceId,
  onSelectNativeSource,
}: HomeRecorderPageProps) {
  const mode = modeFromPreferences(preferences);
  const webcamOnly = mode === "webcam-only";
  const usesCamera = mode === "screen-webcam" || webcamOnly;
  const devices = useInputDevices();
  // A remembered device the engine now lists under another id is followed by its name.
  const microphoneId = currentDeviceId(
    devices.microphones,
    preferences.microphoneDeviceId,
    preferences.microphoneDeviceLabel,
  );
  const cameraId = currentDeviceId(devices.cameras, preferences.cameraDeviceId, preferences.cameraDeviceLabel);
  useEffect(() => {
    if (microphoneId !== preferences.microphoneDeviceId) onChange({ microphoneDeviceId: microphoneId });
    if (cameraId !== preferences.cameraDeviceId) onChange({ cameraDeviceId: cameraId });
  }, [microphoneId, cameraId, preferences.microphoneDeviceId, preferences.cameraDeviceId, onChange]);
  // Opening the microphone grants the permission that makes device names readable.
  const microphoneLevel = useMicrophoneLevel(preferences.mic && !isBusy, microphoneId, devices.refresh);
  const displayedFolder = useDisplayedSaveFolder(preferences.saveFolder, (saveFolder) => onChange({ saveFolder }));
  const { targets, hint } = useCaptureTargets({
    captureTarget: preferences.captureTarget,
    webcamOnly,
    selectedId: selectedNativeSourceId,
    onSelect: onSelectNativeSource,
    listSources: listCaptureSources,
  });

  const [settingsOpen, setSettingsOpen] = useState(false);
  const [previewOpen, setPreviewOpen] = useState(false);
  const settingsButton = useRef<HTMLButtonElement>(null);
  const settingsPopover = useRef<HTMLDivElement>(null);
  usePressOutside(settingsOpen, [settingsButton, settingsPopover], () => setSettingsOpen(false));
  // Escape closes the popover as it does every other floating panel, and hands
  // the focus back to the gear so a keyboard user keeps their place.
  useEffect(() => {
    if (!settingsOpen) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      setSettingsOpen(false);
      settingsButton.current?.focus();
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, [settingsOpen]);
  // The popover opens upward from the gear; in a short window its top would
  // sit under the header until the page scrolls it into view.
  useLayoutEffect(() => {
    if (settingsOpen) settingsPopover.current?.scrollIntoView?.({ block: "nearest" });
  }, [settingsOpen]);

  // The preview only makes sense for a screen with a bubble; leaving that mode closes it for good.
  if (previewOpen && mode !== "screen-webcam") setPreviewOpen(false);

  return (
    <div className="home-recorder-page recorder-page">
      <div className="recorder-page-glow" aria-hidden="true" />
      <div className="recorder-page-column">
        <span className="recorder-badge">
          <ShieldCheck size={14} aria-hidden="true" />
          Local files. No uploads.
        </span>
        <h1 className="recorder-title">
          Record it. <span className="recorder-title-accent">Keep it.</span>
        </h1>
        <p className="recorder-subtitle">
          Capture your screen, a window, or webcam — then save the file on this computer.
        </p>

        <h2 className="recorder-section-label">Choose what to record</h2>
        <ModeCards mode={mode} onChoose={(chosen) => onChange(preferencesForMode(chosen, preferences))} />

        <div className={`recorder-choices${webcamOnly ? " recorder-choices--single" : ""}`}>
          {!webcamOnly && (
            <SelectField
              label="Display"
              icon={<Monitor size={12} />}
              options={CAPTURE_TARGET_OPTIONS}
              value={preferences.captureTarget}
              onChange={(captureTarget) => onChange({ captureTarget })}
            />
          )}
          <div className="recorder-microphone">
            <SelectField
              label="Microphone"
              icon={<Volume2 size={12} />}
              options={microphoneOptions(devices.microphones, microphoneId)}
              value={microphoneValue(preferences.mic, microphoneId)}
              onChange={(value) => onChange(microphoneChoice(value, devices.microphones))}
            />
            <MicrophoneLevelMeter level={microphoneLevel} />
          </div>
          {usesCamera && (
            <SelectField
              label="Camera"
              icon={<Camera size={12} />}
              options={cameraOptions(devices.cameras, cameraId)}
              value={cameraId}
              onChange={(cameraDeviceId) =>
                onChange({ cameraDeviceId, cameraDeviceLabel: deviceLabel(devices.cameras, cameraDeviceId) })
              }
            />
          )}
          {!webcamOnly && (
            <SelectField
              label="System audio"
              icon={<Speaker size={12} />}
              options={SYSTEM_AUDIO_OPTIONS}
              value={preferences.systemAudio}
              onChange={(systemAudio) => onChange({ systemAudio })}
            />
          )}
        </div>

        {!webcamOnly && (
          <CaptureTargetGrid
            targets={targets}
            hint={hint}
            selectedId={selectedNativeSourceId}
            onSelect={onSelectNativeSource}
          />
        )}

        <div className="recorder-start-row">
          {mode === "screen-webcam" && (
            <button type="button" className="ui-button ui-button--large" onClick={() => setPreviewOpen(true)}>
              See preview
            </button>
          )}
          <button
            type="button"
            className="recorder-start"
            disabled={isBusy || displayedFolder === ""}
            onClick={onStart}
          >
            <Circle size={10} fill="currentColor" aria-hidden="true" />
            Start Recording
          </button>
          <div className="recorder-settings-anchor">
            <button
              ref={settingsButton}
              type="button"
              className="ui-button ui-button--large ui-button--icon"
              aria-label="Settings"
              aria-expanded={settingsOpen}
              aria-haspopup="dialog"
              onClick={() => setSettingsOpen((open) => !open)}
            >
              <Settings size={16} aria-hidden="true" />
            </button>
            {settingsOpen && (
              <SettingsPopover
                ref={settingsPopover}
                preferences={preferences}
                mode={mode}
                displayedFolder={displayedFolder}
                onChange={onChange}
              />
            )}
          </div>
        </div>

        <HotkeyHint />
      </div>
      {previewOpen && (
        <PreviewDialog
          preferences={preferences}
          targetThumbnail={targets.find((target) => target.id === selectedNativeSourceId)?.thumbnail ?? null}
          onChange={onChange}
          onClose={() => setPreviewOpen(false)}
        />
      )}
    </div>
  );
}
