import { DEFAULT_TRANSFORM } from "../../model/defaults";
import type { AspectRatio } from "../../model/types";
import { studioText } from "../text/studioText";
import { Chips } from "../widgets/Chips";
import { editableProject } from "./editableProject";
import type { StudioPanelContext } from "./panelContext";
import { PanelSection } from "./PanelSection";
import { BackgroundChips } from "./settings/BackgroundChips";
import { CropSliders } from "./settings/CropSliders";
import { FrameFitChips } from "./settings/FrameFitChips";

const ASPECT_RATIOS: readonly AspectRatio[] = ["16:9", "9:16", "1:1"];

export function FramingPanel({ context }: { readonly context: StudioPanelContext }) {
  const editable = editableProject(context);
  const aspectRatio = (editable?.project.transform ?? DEFAULT_TRANSFORM).aspectRatio;
  return (
    <>
      <PanelSection label={studioText("studioAspectRatio")}>
        <Chips
          label={studioText("studioAspectRatio")}
          options={ASPECT_RATIOS.map((ratio) => ({ value: ratio, label: ratio }))}
          value={aspectRatio}
          disabled={!editable}
          onChoose={(ratio) => editable?.controller.setTransform({ aspectRatio: ratio })}
        />
        {aspectRatio === "9:16" && <p className="studio-panel-note">{studioText("studioVerticalSourceNote")}</p>}
      </PanelSection>
      <PanelSection label={studioText("studioFrameFit")}>
        <FrameFitChips context={context} />
      </PanelSection>
      <PanelSection label={studioText("studioCrop")}>
        <CropSliders context={context} />
      </PanelSection>
      <PanelSection label={studioText("studioBackground")}>
        <BackgroundChips context={context} />
      </PanelSection>
    </>
  );
}
