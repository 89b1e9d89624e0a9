import { useEffect, useRef, useState } from "react";
import { listMedia, type StoredMedia } from "../persistence/media";

export interface StudioMediaFiles {
  /** The recording's imported files with their bytes; the export reads them from here. */
  readonly records: readonly StoredMedia[];
  /** Stored media id → object URL of its bytes, for the preview and the media panel. */
  readonly urls: ReadonlyMap<string, string>;
  /** Stored media id → the file's size in bytes, for the media panel's badges. */
  readonly sizes: ReadonlyMap<string, number>;
}

const NO_FILES: StudioMediaFiles = { records: [], urls: new Map(), sizes: new Map() };

function revokeAll(urls: ReadonlyMap<string, string>): void {
  for (const url of urls.values()) URL.revokeObjectURL(url);
}

/**
 * The stored files of one recording and an object URL for each. Listed again
 * whenever the recording or the number of the project's media assets changes
 * (an import or a removal); the URLs of the previous list are revoked then,
 * and those of the last one when the page goes away.
 */
export function useStudioMediaFiles(
  recordingId: string | null,
  mediaAssetCount: number,
  list: (recordingId: string) => Promise<StoredMedia[]> = listMedia,
): StudioMediaFiles {
  const [files, setFiles] = useState<StudioMediaFiles>(NO_FILES);
  const liveUrls = useRef<ReadonlyMap<string, string>>(NO_FILES.urls);

  useEffect(() => {
    if (recordingId === null) return;
    let wanted = true;
    list(recordingId).then(
      (records) => {
        if (!wanted) return;
        revokeAll(liveUrls.current);
        const urls = new Map(records.map((record) => [record.id, URL.createObjectURL(record.blob)]));
        liveUrls.current = urls;
        setFiles({ records, urls, sizes: new Map(records.map((record) => [record.id, record.blob.size])) });
      },
      () => {
        // A failed listing keeps the files and URLs the page already has.
      },
    );
    return () => {
      wanted = false;
    };
  }, [recordingId, mediaAssetCount, list]);

  useEffect(
    () => () => {
      revokeAll(liveUrls.current);
      liveUrls.current = NO_FILES.urls;
    },
    [],
  );

  return files;
}
