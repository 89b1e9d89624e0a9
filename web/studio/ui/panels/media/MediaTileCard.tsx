import { Plus, X } from "lucide-react";
import { studioText } from "../../text/studioText";
import { canAddToTimeline, type MediaTile } from "./mediaTiles";
import { TileThumbnail } from "./TileThumbnail";

interface MediaTileCardProps {
  readonly tile: MediaTile;
  readonly url: string | null;
  readonly thumbnailKey: string;
  readonly highlighted: boolean;
  readonly onHighlight: () => void;
  /** Absent when there is nothing to edit. */
  readonly onAddToTimeline?: () => void;
  readonly onRemove?: () => void;
}

export function MediaTileCard({
  tile,
  url,
  thumbnailKey,
  highlighted,
  onHighlight,
  onAddToTimeline,
  onRemove,
}: MediaTileCardProps) {
  const imported = tile.origin === "imported";
  return (
    <li className="studio-media-tile" data-highlighted={highlighted}>
      <button type="button" className="studio-media-tile-main" aria-pressed={highlighted} onClick={onHighlight}>
        <span className="studio-media-thumb">
          <TileThumbnail tile={tile} url={url} thumbnailKey={thumbnailKey} />
          <span className="studio-media-badge">{tile.badge}</span>
        </span>
        <span className="studio-media-name">{tile.name}</span>
      </button>
      {canAddToTimeline(tile) && (
        <button type="button" className="studio-media-add" disabled={!onAddToTimeline} onClick={onAddToTimeline}>
          <Plus size={13} aria-hidden="true" />
          {studioText("studioAddMediaAtPlayhead")}
        </button>
      )}
      {imported && (
        <button
          type="button"
          className="studio-media-remove"
          aria-label={studioText("studioRemoveLayer")}
          title={studioText("studioRemoveLayer")}
          disabled={!onRemove}
          onClick={onRemove}
        >
          <X size={13} aria-hidden="true" />
        </button>
      )}
    </li>
  );
}
