import { memo, type ComponentType } from "react";
import { studioText } from "../text/studioText";
import { AnnotationsPanel } from "./AnnotationsPanel";
import { AudioPanel } from "./AudioPanel";
import { CaptionsPanel } from "./CaptionsPanel";
import { ChaptersPanel } from "./ChaptersPanel";
import { EffectsPanel } from "./EffectsPanel";
import { ElementsPanel } from "./ElementsPanel";
import { FramingPanel } from "./FramingPanel";
import { MediaPanel } from "./MediaPanel";
import type { MediaFilter, StudioPanelContext, StudioToolId } from "./panelContext";
import { PanelHeader } from "./PanelHeader";
import { TextPanel } from "./TextPanel";
import { TransitionsPanel } from "./TransitionsPanel";
import "./panels.css";

interface PanelEntry {
  readonly titleKey: string;
  readonly hintKey: string;
  readonly Panel: ComponentType<{ readonly context: StudioPanelContext }>;
}

const PANELS: Record<Exclude<StudioToolId, "media">, PanelEntry> = {
  framing: { titleKey: "studioToolFraming", hintKey: "studioPanelFramingHint", Panel: FramingPanel },
  chapters: { titleKey: "studioToolChapters", hintKey: "studioPanelChaptersHint", Panel: ChaptersPanel },
  text: { titleKey: "studioToolText", hintKey: "studioPanelTextHint", Panel: TextPanel },
  elements: { titleKey: "studioToolElements", hintKey: "studioPanelElementsHint", Panel: ElementsPanel },
  transitions: { titleKey: "studioToolTransitions", hintKey: "studioPanelTransitionsHint", Panel: TransitionsPanel },
  effects: { titleKey: "studioToolEffects", hintKey: "studioPanelEffectsHint", Panel: EffectsPanel },
  audio: { titleKey: "studioToolAudio", hintKey: "studioPanelAudioHint", Panel: AudioPanel },
  annotations: { titleKey: "studioToolAnnotations", hintKey: "studioPanelAnnotationsHint", Panel: AnnotationsPanel },
  captions: { titleKey: "studioToolCaptions", hintKey: "studioPanelCaptionsHint", Panel: CaptionsPanel },
};

interface ToolPanelProps {
  readonly tool: StudioToolId;
  readonly context: StudioPanelContext;
  readonly mediaFilter: MediaFilter;
  readonly onMediaFilter: (filter: MediaFilter) => void;
  readonly highlightedMedia: string;
  readonly onHighlightMedia: (id: string) => void;
}

/**
 * The side panel of the active tool, under its title and hint. Memoised: the
 * editor page renders on every frame while the preview plays, and nothing a
 * panel shows depends on the moving playhead.
 */
export const ToolPanel = memo(function ToolPanel({
  tool,
  context,
  mediaFilter,
  onMediaFilter,
  highlightedMedia,
  onHighlightMedia,
}: ToolPanelProps) {
  if (tool === "media") {
    return (
      <div className="studio-tool-panel" data-tool={tool}>
        <MediaPanel
          context={context}
          filter={mediaFilter}
          onFilter={onMediaFilter}
          highlighted={highlightedMedia}
          onHighlight={onHighlightMedia}
        />
      </div>
    );
  }
  const { titleKey, hintKey, Panel } = PANELS[tool];
  return (
    <div className="studio-tool-panel" data-tool={tool}>
      <PanelHeader title={studioText(titleKey)} hint={studioText(hintKey)} />
      <div className="studio-panel-body">
        <Panel context={context} />
      </div>
    </div>
  );
});
