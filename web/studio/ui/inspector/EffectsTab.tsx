import type { StudioPanelContext } from "../panels/panelContext";
import { PanelSection } from "../panels/PanelSection";
import { EffectSliders } from "../panels/settings/EffectSliders";

export function EffectsTab({ context }: { readonly context: StudioPanelContext }) {
  return (
    <PanelSection>
      <EffectSliders context={context} />
    </PanelSection>
  );
}
