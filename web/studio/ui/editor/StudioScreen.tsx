// Feature Studio: the editor's model, persistence and state, the export engine
// (studio/export) and its pages (studio/ui, shared helpers in ui/common). This
// screen is what the app shows. It may import platform/, recordings/ and ui/,
// never another feature or app/.
import type { SavedRecording } from "../../../recordings/types";
import { EmptyStudioPage } from "./EmptyStudioPage";
import { MissingRecordingView } from "./MissingRecordingView";
import { StudioEditorPage } from "./StudioEditorPage";
import "./studio-editor.css";

export interface StudioScreenProps {
  /** The library's recordings, as the recording controller lists them. */
  readonly recordings: readonly SavedRecording[];
  /** The recording handed to the Studio; none opens the empty Studio. */
  readonly selectedId: string | null;
  /** Where an export is saved. */
  readonly saveFolder: string;
  readonly onBackToLibrary: () => void;
  readonly onRecord: () => void;
  /** Called with the recording an export saved. */
  readonly onExported: (recording: SavedRecording) => void;
}

/** The "studio" screen: the editor for the selected recording, the empty Studio, or a missing recording. */
export function StudioScreen({
  recordings,
  selectedId,
  saveFolder,
  onBackToLibrary,
  onRecord,
  onExported,
}: StudioScreenProps) {
  if (selectedId === null) return <EmptyStudioPage onBackToLibrary={onBackToLibrary} onRecord={onRecord} />;
  const recording = recordings.find((candidate) => candidate.id === selectedId);
  if (!recording) return <MissingRecordingView onBackToLibrary={onBackToLibrary} />;
  return (
    <StudioEditorPage
      key={recording.id}
      recording={recording}
      saveFolder={saveFolder}
      onBackToLibrary={onBackToLibrary}
      onExported={onExported}
    />
  );
}
