import type { StudioToolId } from "../panels/panelContext";
import { studioText } from "../text/studioText";
import { STUDIO_TOOLS, TOOL_RAIL_SECTIONS, type StudioTool } from "./studioTools";

interface ToolRailProps {
  readonly activeTool: StudioToolId;
  readonly onChoose: (tool: StudioToolId) => void;
}

function ToolButton({ tool, active, onChoose }: { tool: StudioTool; active: boolean; onChoose: () => void }) {
  const Icon = tool.icon;
  return (
    <button
      type="button"
      className="studio-rail-tool"
      aria-pressed={active}
      data-active={active || undefined}
      onClick={onChoose}
    >
      <Icon size={18} aria-hidden="true" />
      <span className="studio-rail-tool-label">{studioText(tool.labelKey)}</span>
    </button>
  );
}

/** The tools down the left edge (a strip along the bottom on narrow windows). */
export function ToolRail({ activeTool, onChoose }: ToolRailProps) {
  const button = (tool: StudioTool) => (
    <ToolButton key={tool.id} tool={tool} active={tool.id === activeTool} onChoose={() => onChoose(tool.id)} />
  );
  return (
    <nav className="studio-rail" aria-label="Studio tools">
      {STUDIO_TOOLS.filter((tool) => tool.section === "primary").map(button)}
      {TOOL_RAIL_SECTIONS.map(({ section, titleKey }) => (
        <div key={section} className="studio-rail-section" role="group" aria-label={studioText(titleKey)}>
          <span className="studio-rail-section-title" aria-hidden="true">
            {studioText(titleKey)}
          </span>
          {STUDIO_TOOLS.filter((tool) => tool.section === section).map(button)}
        </div>
      ))}
    </nav>
  );
}
