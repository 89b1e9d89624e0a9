import type { SavedRecording } from "../recordings/types";
import { RecordingRow } from "./RecordingRow";
import { VirtualList } from "./VirtualList";

type RecordingListProps = {
  recordings: readonly SavedRecording[];
  activeId: string | null;
  onSelect: (id: string) => void;
  onDelete: (id: string) => void;
};

/** The library's scrolling list: one row per saved recording, only those near the view in the page. */
export function RecordingList({ recordings, activeId, onSelect, onDelete }: RecordingListProps) {
  const activeIndex = recordings.findIndex((recording) => recording.id === activeId);
  return (
    <VirtualList
      className="library-list-scroll"
      listClassName="recording-list"
      items={recordings}
      itemKey={(recording) => recording.id}
      focusIndex={activeIndex}
      renderItem={(recording) => (
        <RecordingRow
          recording={recording}
          active={recording.id === activeId}
          onSelect={onSelect}
          onDelete={onDelete}
        />
      )}
    />
  );
}
