import { Captions, FileUp } from "lucide-react";
import { parseSubtitles } from "../../model/subtitles";
import type { Caption } from "../../model/types";
import { studioText } from "../text/studioText";
import { OverlayTimingFields } from "../widgets/OverlayTimingFields";
import { RemoveLayerRow } from "../widgets/RemoveLayerRow";
import { editableProject, type EditableProject } from "./editableProject";
import { FileChooserButton } from "./FileChooserButton";
import { LayerList } from "./LayerList";
import { overlayTimingText } from "./layerTexts";
import type { StudioPanelContext } from "./panelContext";
import { readTextFile } from "./readTextFile";

const SUBTITLE_FILES = ".srt,.vtt,text/vtt,application/x-subrip";

export function CaptionsPanel({ context }: { readonly context: StudioPanelContext }) {
  const editable = editableProject(context);
  const disabled = !editable;

  const importSubtitles = async (file: File) => {
    if (!editable) return;
    let text: string;
    try {
      text = await readTextFile(file);
    } catch {
      // An unreadable file is treated like one without cues: nothing changes.
      return;
    }
    const cues = parseSubtitles(text);
    if (cues.length > 0) editable.controller.addCaptions(cues);
  };

  return (
    <>
      <button
        type="button"
        className="studio-panel-button studio-panel-button--primary"
        disabled={disabled}
        onClick={() => editable?.controller.addCaption(studioText("studioDefaultCaption"), context.playheadSource())}
      >
        <Captions size={15} aria-hidden="true" />
        {studioText("studioAddCaptionAtPlayhead")}
      </button>
      <FileChooserButton
        label={studioText("studioImportCaptions")}
        icon={<FileUp size={15} aria-hidden="true" />}
        accept={SUBTITLE_FILES}
        disabled={disabled}
        onChoose={(file) => void importSubtitles(file)}
      />
      <LayerList
        layers={editable?.project.captions ?? []}
        renderLayer={(caption) => <CaptionCard caption={caption} editable={editable} context={context} />}
      />
    </>
  );
}

interface CaptionCardProps {
  readonly caption: Caption;
  readonly editable: EditableProject | null;
  readonly context: StudioPanelContext;
}

function CaptionCard({ caption, editable, context }: CaptionCardProps) {
  const disabled = !editable;
  return (
    <>
      <textarea
        className="studio-input"
        rows={2}
        aria-label={studioText("studioToolCaptions")}
        value={caption.content}
        disabled={disabled}
        onChange={(event) => editable?.controller.updateCaption(caption.id, { content: event.currentTarget.value })}
      />
      <OverlayTimingFields
        kind="caption"
        overlay={caption}
        controller={editable?.controller ?? null}
        sourceDuration={context.sourceDuration}
      />
      <RemoveLayerRow
        title={caption.content}
        detail={overlayTimingText(caption.start, caption.end)}
        disabled={disabled}
        onRemove={() => editable?.controller.removeCaption(caption.id)}
      />
    </>
  );
}
