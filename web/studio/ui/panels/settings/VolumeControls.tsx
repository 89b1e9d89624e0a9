import { Volume2, VolumeX } from "lucide-react";
import { studioText } from "../../text/studioText";
import { Slider } from "../../widgets/Slider";
import { editableProject } from "../editableProject";
import type { StudioPanelContext } from "../panelContext";

/** The output gain as a percentage, and the mute switch. */
export function VolumeControls({ context }: { readonly context: StudioPanelContext }) {
  const editable = editableProject(context);
  const volume = editable?.project.volume ?? 1;
  const muted = editable?.project.muted ?? false;
  return (
    <>
      <Slider
        label={studioText("studioVolume")}
        value={Math.round(volume * 100)}
        min={0}
        max={200}
        suffix="%"
        disabled={!editable}
        onChange={(value) => editable?.controller.setVolume(value / 100)}
      />
      <button
        type="button"
        className="studio-panel-button studio-mute-button"
        aria-pressed={muted}
        data-muted={muted}
        disabled={!editable}
        onClick={() => editable?.controller.setMuted(!muted)}
      >
        {muted ? <VolumeX size={15} aria-hidden="true" /> : <Volume2 size={15} aria-hidden="true" />}
        {studioText(muted ? "studioUnmute" : "studioMute")}
      </button>
    </>
  );
}
