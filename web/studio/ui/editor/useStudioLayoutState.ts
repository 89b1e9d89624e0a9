// What the editor page shows around the project: the chosen tool, filter, tab,
// tile, help strip, open inspector sections and, on narrow windows, the sheet.
import { useCallback, useEffect, useState } from "react";
import { useWindowWidth } from "../../../ui/useWindowWidth";
import type { InspectorSection, InspectorTab, MediaFilter, StudioToolId } from "../panels/panelContext";

/** Below this window width the side panel and the inspector become bottom sheets. */
export const SHEETS_BELOW_WIDTH = 840;
/**
 * Below this width the inspector alone is a sheet ("Properties"): with the side
 * panel, the inspector and the timeline all inline, the preview of a window at
 * its opening size (900 pixels) would be a thumbnail.
 */
export const INSPECTOR_SHEET_BELOW_WIDTH = 1100;

export type OpenSheet = "tools" | "inspector" | null;

const ALL_SECTIONS: readonly InspectorSection[] = ["crop", "background", "frameFit"];

export interface StudioLayoutState {
  readonly narrow: boolean;
  /** The inspector opens as the "Properties" sheet instead of sitting beside the preview. */
  readonly inspectorAsSheet: boolean;
  readonly activeTool: StudioToolId;
  readonly chooseTool: (tool: StudioToolId) => void;
  readonly mediaFilter: MediaFilter;
  readonly setMediaFilter: (filter: MediaFilter) => void;
  readonly inspectorTab: InspectorTab;
  readonly setInspectorTab: (tab: InspectorTab) => void;
  readonly highlightedMedia: string;
  readonly setHighlightedMedia: (id: string) => void;
  readonly helpOpen: boolean;
  readonly toggleHelp: () => void;
  readonly openSections: ReadonlySet<InspectorSection>;
  readonly toggleSection: (section: InspectorSection) => void;
  readonly openSheet: OpenSheet;
  readonly toggleInspectorSheet: () => void;
  readonly closeSheet: () => void;
  readonly safeZones: boolean;
  readonly toggleSafeZones: () => void;
}

export function useStudioLayoutState(): StudioLayoutState {
  const width = useWindowWidth();
  const narrow = width < SHEETS_BELOW_WIDTH;
  const inspectorAsSheet = width < INSPECTOR_SHEET_BELOW_WIDTH;
  const [activeTool, setActiveTool] = useState<StudioToolId>("media");
  const [mediaFilter, setMediaFilter] = useState<MediaFilter>("all");
  const [inspectorTab, setInspectorTab] = useState<InspectorTab>("video");
  const [highlightedMedia, setHighlightedMedia] = useState("main");
  const [helpOpen, setHelpOpen] = useState(false);
  const [openSections, setOpenSections] = useState<ReadonlySet<InspectorSection>>(() => new Set(ALL_SECTIONS));
  const [openSheet, setOpenSheet] = useState<OpenSheet>(null);
  const [safeZones, setSafeZones] = useState(false);

  // A sheet has no place in the wide layout, so widening the window closes it.
  useEffect(() => {
    if (!narrow) setOpenSheet(null);
  }, [narrow]);
  useEffect(() => {
    if (!inspectorAsSheet) setOpenSheet(null);
  }, [inspectorAsSheet]);

  const chooseTool = useCallback(
    (tool: StudioToolId) => {
      setActiveTool(tool);
      if (narrow) setOpenSheet("tools");
    },
    [narrow],
  );

  const toggleSection = useCallback((section: InspectorSection) => {
    setOpenSections((current) => {
      const next = new Set(current);
      if (!next.delete(section)) next.add(section);
      return next;
    });
  }, []);

  return {
    narrow,
    inspectorAsSheet,
    activeTool,
    chooseTool,
    mediaFilter,
    setMediaFilter,
    inspectorTab,
    setInspectorTab,
    highlightedMedia,
    setHighlightedMedia,
    helpOpen,
    toggleHelp: useCallback(() => setHelpOpen((open) => !open), []),
    openSections,
    toggleSection,
    openSheet,
    toggleInspectorSheet: useCallback(() => setOpenSheet((sheet) => (sheet === "inspector" ? null : "inspector")), []),
    closeSheet: useCallback(() => setOpenSheet(null), []),
    safeZones,
    toggleSafeZones: useCallback(() => setSafeZones((on) => !on), []),
  };
}
