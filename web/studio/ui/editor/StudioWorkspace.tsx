import type { ReactNode } from "react";
import type { AspectRatio } from "../../model/types";
import { Inspector } from "../inspector/Inspector";
import type { StudioPanelContext } from "../panels/panelContext";
import { ToolPanel } from "../panels/ToolPanel";
import { studioText } from "../text/studioText";
import { BottomSheet } from "./BottomSheet";
import { HelpBar } from "./HelpBar";
import { StudioFooter } from "./StudioFooter";
import { toolLabelKey } from "./studioTools";
import { ToolRail } from "./ToolRail";
import type { StudioLayoutState } from "./useStudioLayoutState";
import "./studio-editor.css";

interface StudioWorkspaceProps {
  readonly layout: StudioLayoutState;
  readonly context: StudioPanelContext;
  /** True in the empty Studio, which has its own tips. */
  readonly empty: boolean;
  readonly footerName: string;
  readonly aspectRatio: AspectRatio;
  /** The preview column between the side panel and the inspector. */
  readonly preview: ReactNode;
  /** The timeline dock: a full-width row under the panels; on narrow windows above the tool strip. */
  readonly timeline?: ReactNode;
}

/**
 * The editor's frame: help strip, tool rail, side panel, preview, inspector
 * and footer. On narrow windows the side panel and the inspector leave the
 * row and open as bottom sheets instead.
 */
export function StudioWorkspace({
  layout,
  context,
  empty,
  footerName,
  aspectRatio,
  preview,
  timeline,
}: StudioWorkspaceProps) {
  const toolPanel = (
    <ToolPanel
      tool={layout.activeTool}
      context={context}
      mediaFilter={layout.mediaFilter}
      onMediaFilter={layout.setMediaFilter}
      highlightedMedia={layout.highlightedMedia}
      onHighlightMedia={layout.setHighlightedMedia}
    />
  );
  const inspector = (
    <Inspector
      context={context}
      tab={layout.inspectorTab}
      onTab={layout.setInspectorTab}
      openSections={layout.openSections}
      onToggleSection={layout.toggleSection}
    />
  );

  return (
    <div
      className="studio-editor"
      data-narrow={layout.narrow || undefined}
      data-inspector-sheet={layout.inspectorAsSheet || undefined}
      data-empty={empty || undefined}
    >
      {layout.helpOpen && <HelpBar empty={empty} />}
      <div className="studio-workspace">
        <ToolRail activeTool={layout.activeTool} onChoose={layout.chooseTool} />
        {!layout.narrow && <aside className="studio-editor-side">{toolPanel}</aside>}
        {preview}
        {!layout.inspectorAsSheet && <aside className="studio-editor-inspector">{inspector}</aside>}
        {/* One place in the tree for both layouts, so crossing the narrow width keeps the dock's state. */}
        {timeline}
      </div>
      <StudioFooter name={footerName} aspectRatio={aspectRatio} />
      {layout.narrow && layout.openSheet === "tools" && (
        <BottomSheet title={studioText(toolLabelKey(layout.activeTool))} onClose={layout.closeSheet}>
          {toolPanel}
        </BottomSheet>
      )}
      {layout.inspectorAsSheet && layout.openSheet === "inspector" && (
        <BottomSheet title={studioText("studioProperties")} onClose={layout.closeSheet}>
          {inspector}
        </BottomSheet>
      )}
    </div>
  );
}
