import { editedDuration, hasEdits } from "../../model/timeline";
import { editableProject } from "../panels/editableProject";
import type { StudioPanelContext } from "../panels/panelContext";
import { PanelSection } from "../panels/PanelSection";
import { VolumeControls } from "../panels/settings/VolumeControls";
import { editedDurationText, originalDurationText } from "../text/durationTexts";
import { studioText } from "../text/studioText";

export function AudioTab({ context }: { readonly context: StudioPanelContext }) {
  const editable = editableProject(context);
  const segments = editable?.project.segments ?? [];
  const edited = hasEdits(segments, context.sourceDuration) && segments.length > 0;
  return (
    <>
      <PanelSection>
        <VolumeControls context={context} />
      </PanelSection>
      <PanelSection>
        <p className="studio-duration-line">{editedDurationText(editedDuration(segments))}</p>
        <p className="studio-duration-line">{originalDurationText(context.sourceDuration)}</p>
        <p className="studio-panel-hint">{studioText(edited ? "studioEditsPending" : "studioNoEditsYet")}</p>
      </PanelSection>
    </>
  );
}
