import { BookmarkPlus, LocateFixed } from "lucide-react";
import { formatClock } from "../../model/clock";
import { sourceToEditedTime } from "../../model/timeline";
import { studioText } from "../text/studioText";
import { RemoveLayerRow } from "../widgets/RemoveLayerRow";
import { editableProject } from "./editableProject";
import { LayerList } from "./LayerList";
import type { StudioPanelContext } from "./panelContext";

export function ChaptersPanel({ context }: { readonly context: StudioPanelContext }) {
  const editable = editableProject(context);
  const chapters = editable?.project.chapters ?? [];
  const segments = editable?.project.segments ?? [];
  const disabled = !editable;
  return (
    <>
      <button
        type="button"
        className="studio-panel-button studio-panel-button--primary"
        disabled={disabled}
        onClick={() =>
          editable?.controller.addChapter(
            context.playheadSource(),
            studioText("studioChapterLabel", { n: chapters.length + 1 }),
          )
        }
      >
        <BookmarkPlus size={15} aria-hidden="true" />
        {studioText("studioAddChapterAtPlayhead")}
      </button>
      <LayerList
        layers={chapters}
        emptyText={studioText("studioNoChaptersYet")}
        renderLayer={(chapter) => {
          // In the edit's time, which the preview's clock shows once the chapter is jumped to.
          const time = formatClock(sourceToEditedTime(segments, chapter.time));
          const position = `${chapters.indexOf(chapter) + 1}. ${time}`;
          return (
            <>
              <div className="studio-chapter-line">
                <span className="studio-chapter-position">{position}</span>
                <button
                  type="button"
                  className="studio-icon-button"
                  aria-label={studioText("studioJumpToChapter")}
                  title={studioText("studioJumpToChapter")}
                  disabled={disabled}
                  onClick={() => context.seekSource(chapter.time)}
                >
                  <LocateFixed size={15} aria-hidden="true" />
                </button>
              </div>
              <input
                type="text"
                className="studio-input"
                aria-label={position}
                value={chapter.label}
                disabled={disabled}
                onChange={(event) =>
                  editable?.controller.updateChapter(chapter.id, { label: event.currentTarget.value })
                }
              />
              <RemoveLayerRow
                title={chapter.label}
                detail={time}
                disabled={disabled}
                onRemove={() => editable?.controller.removeChapter(chapter.id)}
              />
            </>
          );
        }}
      />
    </>
  );
}
