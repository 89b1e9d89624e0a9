import { Film, Play, Volume2 } from "lucide-react";
import type { MediaTile } from "./mediaTiles";
import { useVideoThumbnail } from "./useVideoThumbnail";

interface TileThumbnailProps {
  readonly tile: MediaTile;
  /** The file's playable URL; null while the page has not made it yet. */
  readonly url: string | null;
  readonly thumbnailKey: string;
}

/** The picture of a media tile: the image, a still of the video, or a symbol. */
export function TileThumbnail({ tile, url, thumbnailKey }: TileThumbnailProps) {
  if (tile.type === "audio") return <Volume2 className="studio-media-symbol" size={22} aria-hidden="true" />;
  if (tile.type === "image") {
    return url ? (
      <img className="studio-media-picture" src={url} alt="" />
    ) : (
      <span className="studio-media-pending" aria-hidden="true" />
    );
  }
  return <VideoStill tile={tile} url={url} thumbnailKey={thumbnailKey} />;
}

function VideoStill({ tile, url, thumbnailKey }: TileThumbnailProps) {
  const still = useVideoThumbnail(thumbnailKey, url);
  if (still) return <img className="studio-media-picture" src={still} alt="" />;
  const Symbol = tile.origin === "recording" ? Film : Play;
  return <Symbol className="studio-media-symbol" size={22} aria-hidden="true" />;
}
