// Moves a recording's bytes to the host through its loopback receiver instead
// of a JSON command: one command argument per byte would turn a long recording
// into gigabytes of text. The host answers with the same file and index entry
// as `save_recording`.
//
// The host's pending file may hold the only copy of a recording, so nothing
// here ever asks the host to throw bytes away: a piece that fails is retried
// while the failure looks passing, and after a lasting failure the upload can
// still be finished with the bytes that arrived.
import { errorText, invokeHost } from "../platform/host";
import type { ChapterEntry, SavedFile } from "./types";

/** Small enough for the host to hold each slice whole before writing it. */
export const UPLOAD_SLICE_BYTES = 8 * 1024 * 1024;

/** Waits before each new try of a slice whose sending failed in passing. */
export const SLICE_RETRY_DELAYS_MS = [250, 500, 1_000] as const;

export type RecordingMetadata = {
  id: string;
  name: string;
  /** Empty: the host reads the length from the file (the recording was cut short). */
  duration: string;
  /** Empty: the host takes the size of the file. */
  sizeMb: string;
  date: Date;
  chapters: ChapterEntry[];
};

/** What a crash would leave a recording in progress with. */
export type RecordingDetails = { name: string; chapters: ChapterEntry[] };

/** "diskFull": the host's disk has no room left; "refused": any other lasting failure. */
export type UploadFailure = { kind: "diskFull" | "refused"; text: string };

/** The saved file with its index entry's facts and whether it got its duration and cues. */
export type FinishedUpload = SavedFile & {
  duration: string;
  size_mb: string;
  finalized: boolean;
  finalize_error: string;
};

export interface RecordingUpload {
  /**
   * Sends these bytes after all bytes appended before. Calls may overlap; they
   * go out in call order. After a lasting failure nothing more is sent and
   * every later call rejects with the same text.
   */
  append(bytes: Blob): Promise<void>;
  /** The lasting failure that stopped the sending, if one did. */
  readonly failure: UploadFailure | null;
  /** Bytes the host has taken. */
  readonly bytesSent: number;
  /** Settles once every append made so far has been sent or has failed. */
  whenSent(): Promise<void>;
  /** Keeps the host's copy of the name and chapters current. Never rejects. */
  updateDetails(details: RecordingDetails): void;
  /**
   * Turns the bytes the host holds into the saved file and its index entry,
   * also after a failure (the end is then missing). A failed finish leaves
   * the upload open, its bytes kept on the host.
   */
  finish(metadata: RecordingMetadata): Promise<FinishedUpload>;
  /**
   * Ends an upload that will not be finished. The host removes it when it
   * holds no byte, and saves anything else with the details last given.
   * Never rejects.
   */
  abort(): Promise<void>;
}

type UploadTicket = { upload_id: string; endpoint: string; secret: string };

const CLOSED_ERROR = "The recording upload is already closed.";
const INVALID_DATE_ERROR = "The recording's date is not a valid date.";
const DISK_FULL_STATUS = 507;

export async function openRecordingUpload(folder: string, details: RecordingDetails): Promise<RecordingUpload> {
  const ticket = await invokeHost<UploadTicket>("begin_recording_upload", {
    folder,
    name: details.name,
    chapters: details.chapters,
  });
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
  const upload = await openRecordingUpload(folder, { name: metadata.name, chapters: metadata.chapters });
  await upload.append(bytes);
  return upload.finish(metadata);
}

/** A refusal of the host that trying again will not change. */
class LastingFailure extends Error {
  constructor(readonly failure: UploadFailure) {
    super(failure.text);
  }
}

function loopbackUpload(folder: string, ticket: UploadTicket): RecordingUpload {
  let bytesSent = 0;
  let closed = false;
  let failure: UploadFailure | null = null;
  // Every step waits for the one before, so offsets always follow each other.
  let queue: Promise<unknown> = Promise.resolve();

  function enqueue<T>(step: () => Promise<T>): Promise<T> {
    const run = queue.then(step);
    queue = run.catch(() => undefined);
    return run;
  }

  function send(bytes: Blob): Promise<void> {
    return enqueue(async () => {
      if (failure !== null) throw failure.text;
      try {
        await sendSlices(bytes);
      } catch (reason) {
        failure = reason instanceof LastingFailure ? reason.failure : { kind: "refused", text: errorText(reason) };
        throw failure.text;
      }
    });
  }

  async function sendSlices(bytes: Blob): Promise<void> {
    for (let start = 0; start < bytes.size; start += UPLOAD_SLICE_BYTES) {
      const slice = bytes.slice(start, Math.min(start + UPLOAD_SLICE_BYTES, bytes.size));
      await postSliceWithRetries(ticket, bytesSent, slice);
      bytesSent += slice.size;
    }
  }

  // The host keeps the bytes when a finish fails (they may be the only copy of
  // the recording), so a failed finish reopens the upload instead of dropping it.
  function finishOnHost(metadata: RecordingMetadata): Promise<FinishedUpload> {
    return enqueue(async () => {
      try {
        requireValidDate(metadata.date);
        return await invokeHost<FinishedUpload>("finish_recording_upload", {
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

  return {
    get failure() {
      return failure;
    },
    get bytesSent() {
      return bytesSent;
    },
    whenSent() {
      return queue.then(() => undefined);
    },
    append(bytes) {
      if (closed) return Promise.reject(failure?.text ?? CLOSED_ERROR);
      return send(bytes);
    },
    updateDetails({ name, chapters }) {
      if (closed) return;
      void enqueue(() => invokeHost("update_recording_upload", { uploadId: ticket.upload_id, name, chapters })).catch(
        (reason: unknown) => console.error("Could not keep the recording's details on the host", reason),
      );
    },
    finish(metadata) {
      if (closed) return Promise.reject(CLOSED_ERROR);
      closed = true;
      return finishOnHost(metadata);
    },
    abort() {
      if (closed) return queue.then(() => undefined);
      closed = true;
      return enqueue(() => invokeHost("abort_recording_upload", { uploadId: ticket.upload_id })).then(
        () => undefined,
        () => undefined,
      );
    },
  };
}

function requireValidDate(date: Date): void {
  if (Number.isNaN(date.getTime())) throw INVALID_DATE_ERROR;
}

const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

async function postSliceWithRetries(ticket: UploadTicket, offset: number, slice: Blob): Promise<void> {
  for (let attempt = 0; ; attempt += 1) {
    try {
      return await postSlice(ticket, offset, slice);
    } catch (reason) {
      if (reason instanceof LastingFailure || attempt >= SLICE_RETRY_DELAYS_MS.length) throw reason;
      await sleep(SLICE_RETRY_DELAYS_MS[attempt]);
    }
  }
}

/** Throws a LastingFailure for a refusal, anything else for a failure that may pass. */
async function postSlice(ticket: UploadTicket, offset: number, slice: Blob): Promise<void> {
  const response = await fetch(`${ticket.endpoint}?offset=${offset}`, {
    method: "POST",
    headers: { "X-Kavio-Secret": ticket.secret, "Content-Type": "application/octet-stream" },
    body: slice,
  });
  if (response.ok) return;
  // A try whose answer was lost may have arrived after all.
  if (Number(response.headers.get("X-Kavio-Received")) === offset + slice.size) return;
  const text =
    (await response.text().catch(() => "")) || `The host refused the recording bytes (HTTP ${response.status}).`;
  if (response.status === DISK_FULL_STATUS) throw new LastingFailure({ kind: "diskFull", text });
  if (response.status < 500) throw new LastingFailure({ kind: "refused", text });
  throw new Error(text);
}
