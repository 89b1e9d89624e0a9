import { AlignCenter, AlignLeft, AlignRight, Type } from "lucide-react";
import type { TextPreset } from "../../model/overlays";
import type { TextAlign, TextLayer } from "../../model/types";
import { studioText } from "../text/studioText";
import { OverlayTimingFields } from "../widgets/OverlayTimingFields";
import { RemoveLayerRow } from "../widgets/RemoveLayerRow";
import { Slider } from "../widgets/Slider";
import { editableProject, type EditableProject } from "./editableProject";
import { LayerList } from "./LayerList";
import { overlayTimingText } from "./layerTexts";
import type { StudioPanelContext } from "./panelContext";
import { PanelSection } from "./PanelSection";

const PRESET_BUTTONS: readonly { preset: TextPreset; labelKey: string; contentKey: string }[] = [
  { preset: "hook", labelKey: "studioTextPresetHook", contentKey: "studioDefaultHookText" },
  { preset: "caption", labelKey: "studioTextPresetCaption", contentKey: "studioDefaultCaptionText" },
  { preset: "lowerThird", labelKey: "studioTextPresetLowerThird", contentKey: "studioDefaultLowerThirdText" },
];

const ALIGN_ICONS: Record<TextAlign, typeof AlignLeft> = {
  left: AlignLeft,
  center: AlignCenter,
  right: AlignRight,
};

export function TextPanel({ context }: { readonly context: StudioPanelContext }) {
  const editable = editableProject(context);
  const disabled = !editable;
  return (
    <>
      <button
        type="button"
        className="studio-panel-button studio-panel-button--primary"
        disabled={disabled}
        onClick={() => editable?.controller.addTextLayer(studioText("studioDefaultText"), context.playheadSource())}
      >
        <Type size={15} aria-hidden="true" />
        {studioText("studioAddTextAtPlayhead")}
      </button>
      <PanelSection label={studioText("studioTextPresetsTitle")}>
        <div className="studio-action-grid">
          {PRESET_BUTTONS.map(({ preset, labelKey, contentKey }) => (
            <button
              key={preset}
              type="button"
              className="studio-chip"
              disabled={disabled}
              onClick={() =>
                editable?.controller.addTextLayerPreset(preset, studioText(contentKey), context.playheadSource())
              }
            >
              {studioText(labelKey)}
            </button>
          ))}
        </div>
      </PanelSection>
      <LayerList
        layers={editable?.project.textLayers ?? []}
        renderLayer={(layer) => <TextLayerCard layer={layer} editable={editable} context={context} />}
      />
    </>
  );
}

interface TextLayerCardProps {
  readonly layer: TextLayer;
  readonly editable: EditableProject | null;
  readonly context: StudioPanelContext;
}

function TextLayerCard({ layer, editable, context }: TextLayerCardProps) {
  const disabled = !editable;
  const update = (patch: Partial<Pick<TextLayer, "content" | "fontSize" | "color" | "align">>) =>
    editable?.controller.updateTextLayer(layer.id, patch);
  return (
    <>
      <input
        type="text"
        className="studio-input"
        aria-label={studioText("studioToolText")}
        value={layer.content}
        disabled={disabled}
        onChange={(event) => update({ content: event.currentTarget.value })}
      />
      <Slider
        label={studioText("studioFontSize")}
        value={layer.fontSize}
        min={16}
        max={72}
        suffix=" px"
        disabled={disabled}
        onChange={(fontSize) => update({ fontSize })}
      />
      <div className="studio-layer-row">
        <div className="studio-stacked-field">
          <span className="studio-field-label">{studioText("studioTextAlign")}</span>
          <div className="studio-align-buttons" role="group" aria-label={studioText("studioTextAlign")}>
            {(Object.keys(ALIGN_ICONS) as TextAlign[]).map((align) => {
              const Icon = ALIGN_ICONS[align];
              return (
                <button
                  key={align}
                  type="button"
                  className="studio-icon-button"
                  aria-label={studioText(`studioTextAlign_${align}`)}
                  title={studioText(`studioTextAlign_${align}`)}
                  aria-pressed={layer.align === align}
                  disabled={disabled}
                  onClick={() => update({ align })}
                >
                  <Icon size={15} aria-hidden="true" />
                </button>
              );
            })}
          </div>
        </div>
        <label className="studio-stacked-field">
          <span className="studio-field-label">{studioText("studioTextColor")}</span>
          <input
            type="color"
            className="studio-input"
            value={layer.color}
            disabled={disabled}
            onChange={(event) => update({ color: event.currentTarget.value })}
          />
        </label>
      </div>
      <OverlayTimingFields
        kind="text"
        overlay={layer}
        controller={editable?.controller ?? null}
        sourceDuration={context.sourceDuration}
      />
      <RemoveLayerRow
        title={layer.content}
        detail={overlayTimingText(layer.start, layer.end)}
        disabled={disabled}
        onRemove={() => editable?.controller.removeTextLayer(layer.id)}
      />
    </>
  );
}
