import { MessageSquarePlus } from "lucide-react";
import type { AnnotationLayer, AnnotationStyle } from "../../model/types";
import { studioText } from "../text/studioText";
import { Chips } from "../widgets/Chips";
import { OverlayTimingFields } from "../widgets/OverlayTimingFields";
import { RemoveLayerRow } from "../widgets/RemoveLayerRow";
import { editableProject, type EditableProject } from "./editableProject";
import { LayerList } from "./LayerList";
import type { StudioPanelContext } from "./panelContext";
import { PanelSection } from "./PanelSection";

const STYLES: readonly AnnotationStyle[] = ["callout", "circle", "underline"];

function styleName(style: AnnotationStyle): string {
  return studioText(`studioAnnotation_${style}`);
}

export function AnnotationsPanel({ context }: { readonly context: StudioPanelContext }) {
  const editable = editableProject(context);
  const disabled = !editable;
  const add = (style: AnnotationStyle) =>
    editable?.controller.addAnnotationLayer(studioText("studioDefaultAnnotation"), context.playheadSource(), style);
  return (
    <>
      <PanelSection>
        <div className="studio-action-grid">
          {STYLES.map((style) => (
            <button key={style} type="button" className="studio-chip" disabled={disabled} onClick={() => add(style)}>
              {styleName(style)}
            </button>
          ))}
        </div>
      </PanelSection>
      <button
        type="button"
        className="studio-panel-button studio-panel-button--primary"
        disabled={disabled}
        onClick={() => add("callout")}
      >
        <MessageSquarePlus size={15} aria-hidden="true" />
        {studioText("studioAddAnnotationAtPlayhead")}
      </button>
      <LayerList
        layers={editable?.project.annotationLayers ?? []}
        renderLayer={(layer) => <AnnotationCard layer={layer} editable={editable} context={context} />}
      />
    </>
  );
}

interface AnnotationCardProps {
  readonly layer: AnnotationLayer;
  readonly editable: EditableProject | null;
  readonly context: StudioPanelContext;
}

function AnnotationCard({ layer, editable, context }: AnnotationCardProps) {
  const disabled = !editable;
  return (
    <>
      <input
        type="text"
        className="studio-input"
        aria-label={studioText("studioToolAnnotations")}
        value={layer.content}
        disabled={disabled}
        onChange={(event) =>
          editable?.controller.updateAnnotationLayer(layer.id, { content: event.currentTarget.value })
        }
      />
      <Chips
        label={studioText("studioToolAnnotations")}
        options={STYLES.map((style) => ({ value: style, label: styleName(style) }))}
        value={layer.style}
        disabled={disabled}
        onChoose={(style) => editable?.controller.updateAnnotationLayer(layer.id, { style })}
      />
      <OverlayTimingFields
        kind="annotation"
        overlay={layer}
        controller={editable?.controller ?? null}
        sourceDuration={context.sourceDuration}
      />
      <RemoveLayerRow
        title={layer.content}
        detail={styleName(layer.style)}
        disabled={disabled}
        onRemove={() => editable?.controller.removeAnnotationLayer(layer.id)}
      />
    </>
  );
}
