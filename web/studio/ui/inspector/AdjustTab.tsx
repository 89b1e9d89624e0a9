import { DEFAULT_ADJUST } from "../../model/defaults";
import { editableProject } from "../panels/editableProject";
import type { InspectorSection, StudioPanelContext } from "../panels/panelContext";
import { BackgroundChips } from "../panels/settings/BackgroundChips";
import { CropSliders } from "../panels/settings/CropSliders";
import { FrameFitChips } from "../panels/settings/FrameFitChips";
import { studioText } from "../text/studioText";
import { CollapsibleSection } from "../widgets/CollapsibleSection";
import { Slider } from "../widgets/Slider";

interface AdjustTabProps {
  readonly context: StudioPanelContext;
  readonly openSections: ReadonlySet<InspectorSection>;
  readonly onToggleSection: (section: InspectorSection) => void;
}

export function AdjustTab({ context, openSections, onToggleSection }: AdjustTabProps) {
  const editable = editableProject(context);
  const adjust = editable?.project.adjust ?? DEFAULT_ADJUST;
  const disabled = !editable;
  return (
    <>
      <CollapsibleSection
        title={studioText("studioCrop")}
        open={openSections.has("crop")}
        disabled={disabled}
        onToggle={() => onToggleSection("crop")}
      >
        <CropSliders context={context} />
      </CollapsibleSection>
      <CollapsibleSection
        title={studioText("studioBackground")}
        open={openSections.has("background")}
        disabled={disabled}
        onToggle={() => onToggleSection("background")}
      >
        <BackgroundChips context={context} />
        {adjust.backgroundType === "solid" && (
          <label className="studio-stacked-field">
            <span className="studio-field-label">{studioText("studioBackgroundColor")}</span>
            <input
              type="color"
              className="studio-input"
              value={adjust.backgroundColor}
              disabled={disabled}
              onChange={(event) => editable?.controller.setAdjust({ backgroundColor: event.currentTarget.value })}
            />
          </label>
        )}
        {adjust.backgroundType === "blur" && (
          <Slider
            label={studioText("studioBackgroundBlur")}
            value={adjust.backgroundBlur}
            min={4}
            max={32}
            suffix=" px"
            disabled={disabled}
            onChange={(backgroundBlur) => editable?.controller.setAdjust({ backgroundBlur })}
          />
        )}
      </CollapsibleSection>
      <CollapsibleSection
        title={studioText("studioFrameFit")}
        open={openSections.has("frameFit")}
        disabled={disabled}
        onToggle={() => onToggleSection("frameFit")}
      >
        <FrameFitChips context={context} />
      </CollapsibleSection>
    </>
  );
}
