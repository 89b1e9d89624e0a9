import { useEffect, useState } from "react";
import { cachedThumbnail, thumbnailFor } from "./thumbnailCache";

/** The still for a video tile: at once when cached, else once grabbed; null while grabbing or after a failure. */
export function useVideoThumbnail(key: string | null, videoUrl: string | null): string | null {
  const [still, setStill] = useState(() => (key ? cachedThumbnail(key) : null));
  useEffect(() => {
    if (!key || !videoUrl) {
      setStill(null);
      return;
    }
    let current = true;
    setStill(cachedThumbnail(key));
    void thumbnailFor(key, videoUrl).then((grabbed) => {
      if (current) setStill(grabbed);
    });
    return () => {
      current = false;
    };
  }, [key, videoUrl]);
  return still;
}
