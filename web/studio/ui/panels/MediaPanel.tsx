import { Film, Upload } from "lucide-react";
import { studioText } from "../text/studioText";
import { editableProject } from "./editableProject";
import { FileChooserButton } from "./FileChooserButton";
import { MediaTileCard } from "./media/MediaTileCard";
import { emptyGridTextKey, mediaTiles, showsAddVideoTile, type MediaTile } from "./media/mediaTiles";
import { forgetThumbnail, thumbnailKey } from "./media/thumbnailCache";
import type { MediaFilter, StudioPanelContext } from "./panelContext";
import { PanelHeader } from "./PanelHeader";

const FILTERS: readonly { value: MediaFilter; textKey: string }[] = [
  { value: "all", textKey: "studioTabAll" },
  { value: "videos", textKey: "studioTabVideos" },
  { value: "audio", textKey: "studioTabAudio" },
  { value: "images", textKey: "studioTabImages" },
];

const IMPORTABLE_FILES = "video/*,audio/*,image/*";

interface MediaPanelProps {
  readonly context: StudioPanelContext;
  readonly filter: MediaFilter;
  readonly onFilter: (filter: MediaFilter) => void;
  readonly highlighted: string;
  readonly onHighlight: (id: string) => void;
}

export function MediaPanel({ context, filter, onFilter, highlighted, onHighlight }: MediaPanelProps) {
  const editable = editableProject(context);
  const recording = context.recording;
  const tiles = mediaTiles(
    recording,
    context.sourceDuration,
    editable?.project.mediaAssets ?? [],
    filter,
    context.mediaSizes,
  );
  const addVideoTile = showsAddVideoTile(recording !== null, filter);

  // A refused type comes back false and, by design, says nothing.
  const importFile = (file: File) => void editable?.controller.importMediaAsset(file);

  const urlOf = (tile: MediaTile) =>
    tile.origin === "recording" ? (recording?.url ?? null) : (context.mediaUrls.get(tile.id) ?? null);

  const importIcon = <Upload size={14} aria-hidden="true" />;
  // Without a recording there is no project to import into: the way in is
  // choosing a recording in the library, where "Import" and "Add a video" lead.
  const importAction = recording ? (
    <FileChooserButton
      label={studioText("studioImport")}
      icon={importIcon}
      accept={IMPORTABLE_FILES}
      disabled={!editable}
      onChoose={importFile}
      className="studio-import-button"
    />
  ) : (
    <button type="button" className="studio-panel-button studio-import-button" onClick={context.onOpenLibrary}>
      {importIcon}
      <span>{studioText("studioImport")}</span>
    </button>
  );

  return (
    <div className="studio-media-panel">
      <PanelHeader title={studioText("studioProjectMedia")} actions={importAction} />
      <div className="studio-media-body">
        <div className="studio-media-filters" role="group" aria-label={studioText("studioProjectMedia")}>
          {FILTERS.map(({ value, textKey }) => (
            <button
              key={value}
              type="button"
              className="studio-media-filter"
              aria-pressed={filter === value}
              onClick={() => onFilter(value)}
            >
              {studioText(textKey)}
            </button>
          ))}
        </div>
        {tiles.length > 0 || addVideoTile ? (
          <ul className="studio-media-grid">
            {addVideoTile && (
              <li className="studio-media-tile studio-media-tile--placeholder">
                <button type="button" className="studio-media-tile-main" onClick={context.onOpenLibrary}>
                  <span className="studio-media-thumb">
                    <Film className="studio-media-symbol" size={22} aria-hidden="true" />
                    <span className="studio-media-placeholder-title">{studioText("studioEmptyMediaTitle")}</span>
                  </span>
                  <span className="studio-media-name">{studioText("studioEmptyProjectName")}</span>
                </button>
              </li>
            )}
            {tiles.map((tile) => {
              const key = thumbnailKey(tile, recording?.id ?? null);
              return (
                <MediaTileCard
                  key={tile.id}
                  tile={tile}
                  url={urlOf(tile)}
                  thumbnailKey={key}
                  highlighted={highlighted === tile.id}
                  onHighlight={() => onHighlight(tile.id)}
                  onAddToTimeline={
                    editable ? () => editable.controller.addMediaLayer(tile.id, context.playheadSource()) : undefined
                  }
                  onRemove={
                    editable
                      ? () => {
                          forgetThumbnail(key);
                          editable.controller.removeMediaAsset(tile.id);
                        }
                      : undefined
                  }
                />
              );
            })}
          </ul>
        ) : (
          <div className="studio-panel-empty studio-media-empty">
            <p>{studioText(emptyGridTextKey(filter))}</p>
            {!recording && (
              <button type="button" className="studio-panel-button" onClick={context.onOpenLibrary}>
                {studioText("studioEmptyOpenLibrary")}
              </button>
            )}
          </div>
        )}
      </div>
    </div>
  );
}
