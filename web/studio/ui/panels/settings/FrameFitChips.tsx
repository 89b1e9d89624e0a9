import { DEFAULT_ADJUST } from "../../../model/defaults";
import type { FrameFit } from "../../../model/types";
import { studioText } from "../../text/studioText";
import { Chips } from "../../widgets/Chips";
import { editableProject } from "../editableProject";
import type { StudioPanelContext } from "../panelContext";

const FRAME_FITS: readonly FrameFit[] = ["fit", "fill"];

export function FrameFitChips({ context }: { readonly context: StudioPanelContext }) {
  const editable = editableProject(context);
  return (
    <Chips
      label={studioText("studioFrameFit")}
      options={FRAME_FITS.map((fit) => ({ value: fit, label: studioText(`studioFrameFit_${fit}`) }))}
      value={(editable?.project.adjust ?? DEFAULT_ADJUST).frameFit}
      disabled={!editable}
      onChoose={(frameFit) => editable?.controller.setAdjust({ frameFit })}
    />
  );
}
