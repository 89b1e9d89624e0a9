// The tool rail: which tools there are, in which section, with which symbol.
import {
  AlignLeft,
  Bookmark,
  Captions,
  Crop,
  Film,
  FolderOpen,
  Layers,
  Music,
  Sparkles,
  WandSparkles,
  type LucideIcon,
} from "lucide-react";
import type { StudioToolId } from "../panels/panelContext";

export type ToolRailSection = "primary" | "edit" | "insert";

export interface StudioTool {
  readonly id: StudioToolId;
  /** Text key of the rail label, which is also the title of the tool's sheet on narrow windows. */
  readonly labelKey: string;
  readonly section: ToolRailSection;
  readonly icon: LucideIcon;
}

export const STUDIO_TOOLS: readonly StudioTool[] = [
  { id: "media", labelKey: "studioToolMedia", section: "primary", icon: FolderOpen },
  { id: "framing", labelKey: "studioToolFraming", section: "edit", icon: Crop },
  { id: "chapters", labelKey: "studioToolChapters", section: "edit", icon: Bookmark },
  { id: "text", labelKey: "studioToolText", section: "insert", icon: AlignLeft },
  { id: "elements", labelKey: "studioToolElements", section: "insert", icon: Layers },
  { id: "transitions", labelKey: "studioToolTransitions", section: "insert", icon: Film },
  { id: "effects", labelKey: "studioToolEffects", section: "insert", icon: Sparkles },
  { id: "audio", labelKey: "studioToolAudio", section: "insert", icon: Music },
  { id: "annotations", labelKey: "studioToolAnnotations", section: "insert", icon: WandSparkles },
  { id: "captions", labelKey: "studioToolCaptions", section: "insert", icon: Captions },
];

/** Rail sections below the primary tool, each with its heading's text key. */
export const TOOL_RAIL_SECTIONS: readonly { readonly section: ToolRailSection; readonly titleKey: string }[] = [
  { section: "edit", titleKey: "studioToolSectionEdit" },
  { section: "insert", titleKey: "studioToolSectionInsert" },
];

export function toolLabelKey(id: StudioToolId): string {
  return STUDIO_TOOLS.find((tool) => tool.id === id)?.labelKey ?? id;
}
