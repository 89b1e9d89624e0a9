import { memo, useId } from "react";
import { editableProject } from "../panels/editableProject";
import type { InspectorSection, InspectorTab, StudioPanelContext } from "../panels/panelContext";
import { studioText } from "../text/studioText";
import { AdjustTab } from "./AdjustTab";
import { AudioTab } from "./AudioTab";
import { EffectsTab } from "./EffectsTab";
import { VideoTab } from "./VideoTab";
import "../panels/panels.css";
import "./inspector.css";

const TABS: readonly { value: InspectorTab; textKey: string }[] = [
  { value: "video", textKey: "studioInspectorVideo" },
  { value: "audio", textKey: "studioInspectorAudio" },
  { value: "effects", textKey: "studioInspectorEffects" },
  { value: "adjust", textKey: "studioInspectorAdjust" },
];

interface InspectorProps {
  readonly context: StudioPanelContext;
  readonly tab: InspectorTab;
  readonly onTab: (tab: InspectorTab) => void;
  readonly openSections: ReadonlySet<InspectorSection>;
  readonly onToggleSection: (section: InspectorSection) => void;
}

// Memoised for the same reason as the tool panel: the page renders on every
// frame of playback, and the inspector does not follow the playhead.
export const Inspector = memo(function Inspector({
  context,
  tab,
  onTab,
  openSections,
  onToggleSection,
}: InspectorProps) {
  const idPrefix = useId();
  // In the empty Studio there is nothing to inspect, so the tabs stay put too.
  const disabled = editableProject(context) === null;
  return (
    <div className="studio-inspector">
      <div className="studio-inspector-tabs" role="tablist" aria-label={studioText("studioProperties")}>
        {TABS.map(({ value, textKey }) => (
          <button
            key={value}
            type="button"
            role="tab"
            id={`${idPrefix}-${value}`}
            className="studio-inspector-tab"
            aria-selected={tab === value}
            tabIndex={tab === value ? 0 : -1}
            disabled={disabled}
            onClick={() => onTab(value)}
          >
            {studioText(textKey)}
          </button>
        ))}
      </div>
      <div className="studio-inspector-body" role="tabpanel" aria-labelledby={`${idPrefix}-${tab}`}>
        {tab === "video" && <VideoTab context={context} />}
        {tab === "audio" && <AudioTab context={context} />}
        {tab === "effects" && <EffectsTab context={context} />}
        {tab === "adjust" && (
          <AdjustTab context={context} openSections={openSections} onToggleSection={onToggleSection} />
        )}
      </div>
    </div>
  );
});
