import { AudioWaveform } from "lucide-react";
import { DEFAULT_AUDIO } from "../../model/defaults";
import { studioText } from "../text/studioText";
import { Slider } from "../widgets/Slider";
import { oneDecimal } from "../widgets/overlayTiming";
import { editableProject } from "./editableProject";
import type { StudioPanelContext } from "./panelContext";
import { PanelSection } from "./PanelSection";
import { VolumeControls } from "./settings/VolumeControls";

const MAX_FADE_SECONDS = 3;

/** Slider steps are tenths; rounding keeps 15 steps at 1.5 rather than 1.5000000000000002. */
function tenths(seconds: number): number {
  return Math.round(seconds * 10) / 10;
}

export function AudioPanel({ context }: { readonly context: StudioPanelContext }) {
  const editable = editableProject(context);
  const audio = editable?.project.audio ?? DEFAULT_AUDIO;
  const disabled = !editable;
  const secondsSuffix = ` ${studioText("studioSecondsShort")}`;
  return (
    <>
      <PanelSection>
        <VolumeControls context={context} />
      </PanelSection>
      <PanelSection>
        <Slider
          label={studioText("studioFadeIn")}
          value={audio.fadeIn}
          min={0}
          max={MAX_FADE_SECONDS}
          step={0.1}
          formatValue={oneDecimal}
          suffix={secondsSuffix}
          disabled={disabled}
          onChange={(seconds) => editable?.controller.setAudioSettings({ fadeIn: tenths(seconds) })}
        />
        <Slider
          label={studioText("studioFadeOut")}
          value={audio.fadeOut}
          min={0}
          max={MAX_FADE_SECONDS}
          step={0.1}
          formatValue={oneDecimal}
          suffix={secondsSuffix}
          disabled={disabled}
          onChange={(seconds) => editable?.controller.setAudioSettings({ fadeOut: tenths(seconds) })}
        />
        <label className="studio-check" data-disabled={disabled || undefined}>
          <input
            type="checkbox"
            checked={audio.normalize}
            disabled={disabled}
            onChange={(event) => editable?.controller.setAudioSettings({ normalize: event.currentTarget.checked })}
          />
          <span>{studioText("studioNormalizeAudio")}</span>
        </label>
      </PanelSection>
      <section className="studio-panel-box">
        <h3 className="studio-panel-label">
          <AudioWaveform size={14} aria-hidden="true" />
          {studioText("studioWaveformSection")}
        </h3>
        <p className="studio-panel-hint">{studioText("studioWaveformSectionHint")}</p>
        <button
          type="button"
          className="studio-panel-button"
          aria-pressed={audio.waveformOnTimeline}
          disabled={disabled}
          onClick={() => editable?.controller.setAudioSettings({ waveformOnTimeline: !audio.waveformOnTimeline })}
        >
          {studioText(audio.waveformOnTimeline ? "studioWaveformRemoveTimeline" : "studioWaveformAddTimeline")}
        </button>
        <label className="studio-check" data-disabled={disabled || undefined}>
          <input
            type="checkbox"
            checked={audio.waveformOnVideo}
            disabled={disabled}
            onChange={(event) =>
              editable?.controller.setAudioSettings({ waveformOnVideo: event.currentTarget.checked })
            }
          />
          <span>{studioText("studioWaveformOnVideo")}</span>
        </label>
      </section>
    </>
  );
}
