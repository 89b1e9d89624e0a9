import { useMemo } from "react";
import type { StudioPanelContext } from "../panels/panelContext";
import { studioText } from "../text/studioText";
import { EmptyTimelineDock } from "../timeline/EmptyTimelineDock";
import { EmptyPreview } from "./EmptyPreview";
import { PreviewColumn } from "./PreviewColumn";
import { StudioHeaderActions } from "./StudioHeaderActions";
import { StudioWorkspace } from "./StudioWorkspace";
import { useStudioLayoutState } from "./useStudioLayoutState";

interface EmptyStudioPageProps {
  readonly onBackToLibrary: () => void;
  readonly onRecord: () => void;
}

const NO_MEDIA_URLS: ReadonlyMap<string, string> = new Map();
const NO_MEDIA_SIZES: ReadonlyMap<string, number> = new Map();

/**
 * The editor with nothing open. Only the ways out (library, recorder), the
 * help strip, the tool rail and the media filters do anything here.
 */
export function EmptyStudioPage({ onBackToLibrary, onRecord }: EmptyStudioPageProps) {
  const layout = useStudioLayoutState();
  const context = useMemo<StudioPanelContext>(
    () => ({
      controller: null,
      recording: null,
      sourceDuration: 0,
      playheadSource: () => 0,
      seekSource: () => undefined,
      mediaUrls: NO_MEDIA_URLS,
      mediaSizes: NO_MEDIA_SIZES,
      videoElement: null,
      onOpenLibrary: onBackToLibrary,
    }),
    [onBackToLibrary],
  );

  return (
    <>
      <StudioHeaderActions
        isSaving={false}
        helpOpen={layout.helpOpen}
        onToggleHelp={layout.toggleHelp}
        exportDisabled
      />
      <StudioWorkspace
        layout={layout}
        context={context}
        empty
        footerName={studioText("studioSavedLocally")}
        aspectRatio="16:9"
        timeline={<EmptyTimelineDock />}
        preview={
          <PreviewColumn name={studioText("studioEmptyProjectName")} aspectRatio="16:9" layout={layout} playback={null}>
            <EmptyPreview onOpenLibrary={onBackToLibrary} onRecord={onRecord} />
          </PreviewColumn>
        }
      />
    </>
  );
}
