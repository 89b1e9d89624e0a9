import { DEFAULT_TRANSITION } from "../../model/defaults";
import type { TransitionType } from "../../model/types";
import { studioText } from "../text/studioText";
import { Chips } from "../widgets/Chips";
import { Slider } from "../widgets/Slider";
import { editableProject } from "./editableProject";
import type { StudioPanelContext } from "./panelContext";
import { PanelSection } from "./PanelSection";

const TRANSITION_TYPES: readonly TransitionType[] = ["none", "fade", "dissolve"];

/** The duration is stored in seconds and set in whole milliseconds. */
export function TransitionsPanel({ context }: { readonly context: StudioPanelContext }) {
  const editable = editableProject(context);
  const transition = editable?.project.transition ?? DEFAULT_TRANSITION;
  return (
    <PanelSection>
      <Chips
        label={studioText("studioToolTransitions")}
        options={TRANSITION_TYPES.map((type) => ({ value: type, label: studioText(`studioTransition_${type}`) }))}
        value={transition.type}
        disabled={!editable}
        onChoose={(type) => editable?.controller.setTransition({ type })}
      />
      <Slider
        label={studioText("studioTransitionDuration")}
        value={Math.round(transition.duration * 1000)}
        min={100}
        max={1000}
        step={10}
        suffix=" ms"
        disabled={!editable}
        onChange={(milliseconds) => editable?.controller.setTransition({ duration: milliseconds / 1000 })}
      />
    </PanelSection>
  );
}
