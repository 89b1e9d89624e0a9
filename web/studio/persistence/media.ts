import type { MediaType } from "../model/types";
import { MEDIA_STORE, runTransaction } from "./database";

/** An imported file with its bytes; its id is also the project's `MediaAsset` id. */
export interface StoredMedia {
  readonly id: string;
  readonly recordingId: string;
  readonly name: string;
  readonly type: MediaType;
  readonly mimeType: string;
  readonly blob: Blob;
  readonly sizeMB: string;
  readonly createdAt: number;
}

export async function storeMedia(record: StoredMedia): Promise<void> {
  await runTransaction(MEDIA_STORE, "readwrite", (store) => store.put(record));
}

/** The files one recording's project imported, in store order. The store is expected to stay small. */
export async function listMedia(recordingId: string): Promise<StoredMedia[]> {
  const records = await runTransaction<StoredMedia[]>(MEDIA_STORE, "readonly", (store) => store.getAll());
  return records.filter((record) => record.recordingId === recordingId);
}

export async function deleteMedia(id: string): Promise<void> {
  await runTransaction(MEDIA_STORE, "readwrite", (store) => store.delete(id));
}
