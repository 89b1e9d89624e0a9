import { ArrowUpRight, Frame, Highlighter, Tag } from "lucide-react";
import type { ElementLayer, ElementType } from "../../model/types";
import { studioText } from "../text/studioText";
import { OverlayTimingFields } from "../widgets/OverlayTimingFields";
import { RemoveLayerRow } from "../widgets/RemoveLayerRow";
import { Slider } from "../widgets/Slider";
import { editableProject, type EditableProject } from "./editableProject";
import { LayerList } from "./LayerList";
import { overlayTimingText } from "./layerTexts";
import type { StudioPanelContext } from "./panelContext";
import { PanelSection } from "./PanelSection";

const ELEMENT_ICONS: Record<ElementType, typeof Tag> = {
  badge: Tag,
  arrow: ArrowUpRight,
  highlight: Highlighter,
  frame: Frame,
};

function elementName(element: ElementType): string {
  return studioText(`studioElement_${element}`);
}

export function ElementsPanel({ context }: { readonly context: StudioPanelContext }) {
  const editable = editableProject(context);
  return (
    <>
      <PanelSection>
        <div className="studio-action-grid">
          {(Object.keys(ELEMENT_ICONS) as ElementType[]).map((element) => {
            const Icon = ELEMENT_ICONS[element];
            return (
              <button
                key={element}
                type="button"
                className="studio-chip studio-chip--with-icon"
                disabled={!editable}
                onClick={() => editable?.controller.addElementLayer(element, context.playheadSource())}
              >
                <Icon size={14} aria-hidden="true" />
                {elementName(element)}
              </button>
            );
          })}
        </div>
      </PanelSection>
      <LayerList
        layers={editable?.project.elementLayers ?? []}
        renderLayer={(layer) => <ElementLayerCard layer={layer} editable={editable} context={context} />}
      />
    </>
  );
}

interface ElementLayerCardProps {
  readonly layer: ElementLayer;
  readonly editable: EditableProject | null;
  readonly context: StudioPanelContext;
}

function ElementLayerCard({ layer, editable, context }: ElementLayerCardProps) {
  const disabled = !editable;
  const name = elementName(layer.element);
  return (
    <>
      <h4 className="studio-layer-name">{name}</h4>
      {layer.element === "badge" && (
        <input
          type="text"
          className="studio-input"
          aria-label={name}
          value={layer.label ?? ""}
          disabled={disabled}
          onChange={(event) => editable?.controller.updateElementLayer(layer.id, { label: event.currentTarget.value })}
        />
      )}
      <Slider
        label={studioText("studioScale")}
        value={layer.scale}
        min={50}
        max={200}
        suffix="%"
        disabled={disabled}
        onChange={(scale) => editable?.controller.updateElementLayer(layer.id, { scale })}
      />
      <OverlayTimingFields
        kind="element"
        overlay={layer}
        controller={editable?.controller ?? null}
        sourceDuration={context.sourceDuration}
      />
      <RemoveLayerRow
        title={name}
        detail={overlayTimingText(layer.start, layer.end)}
        disabled={disabled}
        onRemove={() => editable?.controller.removeElementLayer(layer.id)}
      />
    </>
  );
}
