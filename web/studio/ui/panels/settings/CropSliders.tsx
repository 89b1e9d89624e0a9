import { DEFAULT_ADJUST } from "../../../model/defaults";
import type { AdjustSettings } from "../../../model/types";
import { studioText } from "../../text/studioText";
import { Slider } from "../../widgets/Slider";
import { editableProject } from "../editableProject";
import type { StudioPanelContext } from "../panelContext";

const CROP_SIDES = [
  ["cropTop", "studioCropTop"],
  ["cropBottom", "studioCropBottom"],
  ["cropLeft", "studioCropLeft"],
  ["cropRight", "studioCropRight"],
] as const satisfies readonly (readonly [keyof AdjustSettings, string])[];

/** Crop on each side, up to 40 % so some picture always remains. */
export function CropSliders({ context }: { readonly context: StudioPanelContext }) {
  const editable = editableProject(context);
  const adjust = editable?.project.adjust ?? DEFAULT_ADJUST;
  return (
    <>
      {CROP_SIDES.map(([side, textKey]) => (
        <Slider
          key={side}
          label={studioText(textKey)}
          value={adjust[side]}
          min={0}
          max={40}
          suffix="%"
          disabled={!editable}
          onChange={(value) => editable?.controller.setAdjust({ [side]: value })}
        />
      ))}
    </>
  );
}
