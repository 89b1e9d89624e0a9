// Moves a recording's bytes to the host through its loopback receiver instead
// of a JSON command: one command argument per byte would turn a long recording
// into gigabytes of text. The host answers with the same file and index entry
// as `save_recording`.
import { errorText, invokeHost } from "./host";
import type { ChapterEntry, SavedFile } from "./recordings";

/** Small enough for the host to write each slice as it arrives. */
export const UPLOAD_SLICE_BYTES = 8 * 1024 * 1024;

export type RecordingMetadata = {
  id: string;
  name: string;
  duration: string;
  sizeMb: string;
  date: Date;
  chapters: ChapterEntry[];
};

export interface RecordingUpload {
  /**
   * Sends these bytes after all bytes appended before. Calls may overlap; they
   * go out in call order. After a failure the upload is dropped on the host
   * and every later call rejects with the same text.
   */
  append(bytes: Blob): Promise<void>;
  /**
   * Turns the bytes sent so far into the saved file and its index entry. A
   * failed finish leaves the upload open, its bytes kept on the host, so the
   * caller may finish again or abort.
   */
  finish(metadata: RecordingMetadata): Promise<SavedFile>;
  /** Drops the upload on the host. Never rejects. */
  abort(): Promise<void>;
}

type UploadTicket = { upload_id: string; endpoint: string; secret: string };

const CLOSED_ERROR = "The recording upload is already closed.";
const INVALID_DATE_ERROR = "The recording's date is not a valid date.";

export async function openRecordingUpload(folder: string): Promise<RecordingUpload> {
  const ticket = await invokeHost<UploadTicket>("begin_recording_upload", { folder });
  return loopbackUpload(folder, ticket);
}

export async function uploadRecordingBytes(
  folder: string,
  bytes: Blob,
  metadata: RecordingMetadata,
): Promise<SavedFile> {
  // Checked before anything reaches the host: a finish that cannot be sent
  // would leave the bytes behind in a pending file.
  requireValidDate(metadata.date);
  const upload = await openRecordingUpload(folder);
  await upload.append(bytes);
  return upload.finish(metadata);
}

function loopbackUpload(folder: string, ticket: UploadTicket): RecordingUpload {
  let bytesSent = 0;
  let closed = false;
  let failure: string | null = null;
  // Every step waits for the one before, so offsets always follow each other.
  let queue: Promise<unknown> = Promise.resolve();

  function enqueue<T>(step: () => Promise<T>): Promise<T> {
    const run = queue.then(step);
    queue = run.catch(() => undefined);
    return run;
  }

  function discardOnHost(): Promise<void> {
    return invokeHost("abort_recording_upload", { uploadId: ticket.upload_id }).then(
      () => undefined,
      () => undefined,
    );
  }

  /** A failed send drops the upload on the host; later calls repeat its error. */
  function send(bytes: Blob): Promise<void> {
    return enqueue(async () => {
      if (failure !== null) throw failure;
      try {
        await sendSlices(bytes);
      } catch (reason) {
        failure = errorText(reason);
        await discardOnHost();
        throw failure;
      }
    });
  }

  // The host keeps the bytes when a finish fails (they may be the only copy of
  // the recording), so a failed finish reopens the upload instead of dropping it.
  function finishOnHost(metadata: RecordingMetadata): Promise<SavedFile> {
    return enqueue(async () => {
      if (failure !== null) throw failure;
      try {
        requireValidDate(metadata.date);
        return await invokeHost<SavedFile>("finish_recording_upload", {
          uploadId: ticket.upload_id,
          folder,
          id: metadata.id,
          name: metadata.name,
          duration: metadata.duration,
          sizeMb: metadata.sizeMb,
          date: metadata.date.toISOString(),
          chapters: metadata.chapters,
        });
      } catch (reason) {
        closed = false;
        throw errorText(reason);
      }
    });
  }

  async function sendSlices(bytes: Blob): Promise<void> {
    for (let start = 0; start < bytes.size; start += UPLOAD_SLICE_BYTES) {
      const slice = bytes.slice(start, Math.min(start + UPLOAD_SLICE_BYTES, bytes.size));
      await postSlice(ticket, bytesSent, slice);
      bytesSent += slice.size;
    }
  }

  return {
    append(bytes) {
      if (closed) return Promise.reject(failure ?? CLOSED_ERROR);
      return send(bytes);
    },
    finish(metadata) {
      if (closed) return Promise.reject(failure ?? CLOSED_ERROR);
      closed = true;
      return finishOnHost(metadata);
    },
    abort() {
      if (closed) return queue.then(() => undefined);
      closed = true;
      return enqueue(async () => {
        if (failure === null) await discardOnHost();
      });
    },
  };
}

function requireValidDate(date: Date): void {
  if (Number.isNaN(date.getTime())) throw INVALID_DATE_ERROR;
}

async function postSlice(ticket: UploadTicket, offset: number, slice: Blob): Promise<void> {
  const response = await fetch(`${ticket.endpoint}?offset=${offset}`, {
    method: "POST",
    headers: { "X-Kavio-Secret": ticket.secret, "Content-Type": "application/octet-stream" },
    body: slice,
  });
  if (response.ok) return;
  const text = await response.text().catch(() => "");
  throw text || `The host refused the recording bytes (HTTP ${response.status}).`;
}
