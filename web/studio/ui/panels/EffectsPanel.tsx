import { DEFAULT_EFFECTS } from "../../model/defaults";
import type { EffectPreset } from "../../model/types";
import { studioText } from "../text/studioText";
import { Chips } from "../widgets/Chips";
import { editableProject } from "./editableProject";
import type { StudioPanelContext } from "./panelContext";
import { PanelSection } from "./PanelSection";
import { EffectSliders } from "./settings/EffectSliders";

const PRESETS: readonly EffectPreset[] = ["none", "vivid", "warm", "cool", "mono", "cinema"];

export function EffectsPanel({ context }: { readonly context: StudioPanelContext }) {
  const editable = editableProject(context);
  return (
    <>
      <PanelSection>
        <Chips
          label={studioText("studioToolEffects")}
          options={PRESETS.map((preset) => ({ value: preset, label: studioText(`studioEffect_${preset}`) }))}
          value={(editable?.project.effects ?? DEFAULT_EFFECTS).preset}
          disabled={!editable}
          onChoose={(preset) => editable?.controller.setEffects({ preset })}
        />
      </PanelSection>
      <PanelSection>
        <EffectSliders context={context} withBlur />
      </PanelSection>
    </>
  );
}
