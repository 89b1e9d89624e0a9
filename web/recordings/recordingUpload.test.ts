import { afterEach, describe, expect, it, vi } from "vitest";
import {
  SLICE_RETRY_DELAYS_MS,
  UPLOAD_SLICE_BYTES,
  openRecordingUpload,
  uploadRecordingBytes,
  type RecordingMetadata,
} from "./recordingUpload";
import { installFakeBridge, uninstallFakeBridge, type FakeCommand } from "../platform/testing/fakeBridge";
import { bytesOf, stubLoopbackFetch, type SliceAnswer } from "../platform/testing/fetchStub";

const FOLDER = "C:\\Users\\ana\\Videos\\Mirelo";
const SAVED_FILE = { file_path: `${FOLDER}\\Demo.webm`, file_name: "Demo.webm" };
const DETAILS = { name: "Demo", chapters: [] };
const ENDPOINT = "http://127.0.0.1:41234/recording-upload/u-7";
const SECRET = "run-secret";

const METADATA: RecordingMetadata = {
  id: "3f0c7a2e-1b2c-4d5e-8f90-a1b2c3d4e5f6",
  name: "Demo",
  duration: "01:05",
  sizeMb: "0.1",
  date: new Date(Date.UTC(2026, 11, 15, 3, 4, 5, 67)),
  chapters: [{ id: "c1", label: "Intro", time: 1500, timestamp: "00:01" }],
};

function installHost(overrides: Record<string, FakeCommand> = {}) {
  return installFakeBridge({
    commands: {
      begin_recording_upload: () => ({ upload_id: "u-7", endpoint: ENDPOINT, secret: SECRET }),
      finish_recording_upload: () => SAVED_FILE,
      abort_recording_upload: () => null,
      update_recording_upload: () => null,
      ...overrides,
    },
  });
}

function setUp(answers: SliceAnswer[] = [], overrides: Record<string, FakeCommand> = {}) {
  return { host: installHost(overrides), loopback: stubLoopbackFetch(answers) };
}

/** Bytes whose value tells which slice they belong to. */
function patternedBlob(size: number): Blob {
  const bytes = new Uint8Array(size);
  for (let start = 0, mark = 1; start < size; start += UPLOAD_SLICE_BYTES, mark += 1) {
    bytes.fill(mark, start, start + UPLOAD_SLICE_BYTES);
  }
  return new Blob([bytes]);
}

afterEach(() => {
  uninstallFakeBridge();
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe("uploadRecordingBytes", () => {
  it("sends the bytes in 8 MiB slices, one after the other, at growing offsets", async () => {
    const { loopback } = setUp();
    const size = 2 * UPLOAD_SLICE_BYTES + 5;

    await uploadRecordingBytes(FOLDER, patternedBlob(size), METADATA);

    expect(loopback.sent.map((slice) => slice.url)).toEqual([
      `${ENDPOINT}?offset=0`,
      `${ENDPOINT}?offset=${UPLOAD_SLICE_BYTES}`,
      `${ENDPOINT}?offset=${2 * UPLOAD_SLICE_BYTES}`,
    ]);
    expect(loopback.sent.map((slice) => slice.body.size)).toEqual([UPLOAD_SLICE_BYTES, UPLOAD_SLICE_BYTES, 5]);
    for (const slice of loopback.sent) {
      expect(slice.method).toBe("POST");
      expect(slice.headers).toEqual({ "X-Kavio-Secret": SECRET, "Content-Type": "application/octet-stream" });
    }
    const edges = loopback.sent.map(({ body }) => bytesOf(new Blob([body.slice(0, 1), body.slice(-1)])));
    expect(await Promise.all(edges)).toEqual([
      [1, 1],
      [2, 2],
      [3, 3],
    ]);
  });

  it("posts a slice only after the host answered the one before", async () => {
    installHost();
    const answers: Array<(response: Response) => void> = [];
    const fetchStub = vi.fn(() => new Promise<Response>((resolve) => answers.push(resolve)));
    vi.stubGlobal("fetch", fetchStub);
    const ok = { ok: true, status: 200, headers: new Headers(), text: async () => "" } as Response;

    const saving = uploadRecordingBytes(FOLDER, patternedBlob(UPLOAD_SLICE_BYTES + 1), METADATA);
    await vi.waitFor(() => expect(fetchStub).toHaveBeenCalledTimes(1));
    await new Promise((settle) => setTimeout(settle, 0));
    expect(fetchStub).toHaveBeenCalledTimes(1);

    answers[0](ok);
    await vi.waitFor(() => expect(fetchStub).toHaveBeenCalledTimes(2));
    answers[1](ok);
    await expect(saving).resolves.toEqual(SAVED_FILE);
  });

  it("opens the upload for the folder and finishes it with the recording's facts", async () => {
    const { host } = setUp();

    const saved = await uploadRecordingBytes(FOLDER, new Blob([new Uint8Array([1, 2, 3])]), METADATA);

    expect(saved).toEqual(SAVED_FILE);
    expect(host.invocations.map((call) => call.command)).toEqual(["begin_recording_upload", "finish_recording_upload"]);
    expect(host.argsOf("begin_recording_upload")).toEqual([
      { folder: FOLDER, name: "Demo", chapters: METADATA.chapters },
    ]);
    expect(host.argsOf("finish_recording_upload")).toEqual([
      {
        uploadId: "u-7",
        folder: FOLDER,
        id: METADATA.id,
        name: "Demo",
        duration: "01:05",
        sizeMb: "0.1",
        date: "2026-12-15T03:04:05.067Z",
        chapters: METADATA.chapters,
      },
    ]);
  });

  it("finishes an empty recording without posting anything", async () => {
    const { host, loopback } = setUp();
    await uploadRecordingBytes(FOLDER, new Blob([]), METADATA);
    expect(loopback.sent).toEqual([]);
    expect(host.argsOf("finish_recording_upload")).toHaveLength(1);
  });

  it.each<[string, SliceAnswer, string, string]>([
    ["a full disk", { status: 507, text: "No space left on device" }, "No space left on device", "diskFull"],
    ["a refusal without text", { status: 403 }, "The host refused the recording bytes (HTTP 403).", "refused"],
    [
      "a piece at the wrong offset",
      { status: 409, text: "does not follow", received: 5 },
      "does not follow",
      "refused",
    ],
  ])("on %s, fails at once without retrying and never asks the host to drop the bytes", async (_case, answer, text) => {
    const { host, loopback } = setUp([{ status: 200 }, answer]);

    const saving = uploadRecordingBytes(FOLDER, patternedBlob(2 * UPLOAD_SLICE_BYTES + 1), METADATA);
    await expect(saving).rejects.toBe(text);

    expect(loopback.sent).toHaveLength(2);
    expect(host.argsOf("abort_recording_upload")).toEqual([]);
    expect(host.argsOf("finish_recording_upload")).toEqual([]);
  });

  it("fails with the host's text when the upload cannot begin, sending nothing", async () => {
    const { host, loopback } = setUp([], {
      begin_recording_upload: () => {
        throw new Error("Access is denied. (os error 5)");
      },
    });
    await expect(uploadRecordingBytes(FOLDER, new Blob([new Uint8Array([1])]), METADATA)).rejects.toBe(
      "Access is denied. (os error 5)",
    );
    expect(loopback.sent).toEqual([]);
    expect(host.argsOf("abort_recording_upload")).toEqual([]);
  });

  it("refuses a recording without a valid date before opening an upload", async () => {
    const { host, loopback } = setUp();
    await expect(
      uploadRecordingBytes(FOLDER, new Blob([new Uint8Array([1])]), {
        ...METADATA,
        date: new Date(Number.NaN),
      }),
    ).rejects.toBe("The recording's date is not a valid date.");
    expect(host.invocations).toEqual([]);
    expect(loopback.sent).toEqual([]);
  });

  it("keeps the uploaded bytes on the host when it refuses to finish", async () => {
    const { host } = setUp([], {
      finish_recording_upload: () => {
        throw new Error("index parse error at line 3");
      },
    });
    await expect(uploadRecordingBytes(FOLDER, new Blob([new Uint8Array([1])]), METADATA)).rejects.toBe(
      "index parse error at line 3",
    );
    expect(host.argsOf("abort_recording_upload")).toEqual([]);
  });
});

describe("slices that fail in passing", () => {
  it("are sent again after growing pauses, and the upload goes on once one arrives", async () => {
    vi.useFakeTimers();
    const { loopback } = setUp([{ status: 500, text: "busy" }, new TypeError("Failed to fetch"), { status: 204 }]);
    const upload = await openRecordingUpload(FOLDER, DETAILS);
    const sending = upload.append(new Blob([new Uint8Array([1, 2])]));

    await vi.advanceTimersByTimeAsync(SLICE_RETRY_DELAYS_MS[0] - 1);
    expect(loopback.sent).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(loopback.sent).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(SLICE_RETRY_DELAYS_MS[1]);
    await sending;

    expect(loopback.sent.map((slice) => slice.url)).toEqual(Array(3).fill(`${ENDPOINT}?offset=0`));
    expect(upload.failure).toBeNull();
    expect(upload.bytesSent).toBe(2);
  });

  it("give up after the last pause, keeping the text", async () => {
    vi.useFakeTimers();
    const busy = { status: 503, text: "busy" };
    const { loopback } = setUp([busy, busy, busy, busy]);
    const upload = await openRecordingUpload(FOLDER, DETAILS);
    const sending = upload.append(new Blob([new Uint8Array([1])]));
    const outcome = expect(sending).rejects.toBe("busy");
    await vi.advanceTimersByTimeAsync(SLICE_RETRY_DELAYS_MS.reduce((sum, delay) => sum + delay, 0));
    await outcome;
    expect(loopback.sent).toHaveLength(SLICE_RETRY_DELAYS_MS.length + 1);
    expect(upload.failure).toEqual({ kind: "refused", text: "busy" });
  });

  it("count as sent when the host already holds them though its answer was lost", async () => {
    const { loopback } = setUp([{ status: 200 }, { status: 409, text: "does not follow", received: 5 }]);
    const upload = await openRecordingUpload(FOLDER, DETAILS);
    await upload.append(new Blob([new Uint8Array([1, 2, 3])]));
    await upload.append(new Blob([new Uint8Array([4, 5])]));
    expect(loopback.sent).toHaveLength(2);
    expect(upload.bytesSent).toBe(5);
    expect(upload.failure).toBeNull();
  });
});

describe("openRecordingUpload, a chunk at a time", () => {
  it("keeps overlapping appends in call order with running offsets", async () => {
    const { loopback } = setUp();
    const upload = await openRecordingUpload(FOLDER, DETAILS);

    const appends = [
      upload.append(new Blob([new Uint8Array([1, 2, 3])])),
      upload.append(new Blob([new Uint8Array([4, 5, 6, 7])])),
      upload.append(new Blob([new Uint8Array([8])])),
    ];
    const saved = upload.finish(METADATA);
    await Promise.all(appends);
    await saved;

    expect(loopback.sent.map((slice) => slice.url)).toEqual([
      `${ENDPOINT}?offset=0`,
      `${ENDPOINT}?offset=3`,
      `${ENDPOINT}?offset=7`,
    ]);
    const sentBytes = await Promise.all(loopback.sent.map((slice) => bytesOf(slice.body)));
    expect(sentBytes).toEqual([[1, 2, 3], [4, 5, 6, 7], [8]]);
  });

  it("after a full disk, sends nothing more but still finishes with the bytes the host holds", async () => {
    const { host, loopback } = setUp([{ status: 204 }, { status: 507, text: "No space left on device" }]);
    const upload = await openRecordingUpload(FOLDER, DETAILS);

    await upload.append(new Blob([new Uint8Array([1])]));
    await expect(upload.append(new Blob([new Uint8Array([2])]))).rejects.toBe("No space left on device");
    await expect(upload.append(new Blob([new Uint8Array([3])]))).rejects.toBe("No space left on device");
    expect(upload.failure).toEqual({ kind: "diskFull", text: "No space left on device" });
    await expect(upload.finish(METADATA)).resolves.toEqual(SAVED_FILE);

    expect(loopback.sent).toHaveLength(2);
    expect(upload.bytesSent).toBe(1);
    expect(host.argsOf("abort_recording_upload")).toEqual([]);
    expect(host.argsOf("finish_recording_upload")).toHaveLength(1);
  });

  it("keeps the host's copy of the details current, in order with the bytes, until it closes", async () => {
    const { host } = setUp();
    const upload = await openRecordingUpload(FOLDER, DETAILS);
    const chapters = [{ id: "c1", label: "Intro", time: 1500, timestamp: "00:01" }];
    const sent = upload.append(new Blob([new Uint8Array([1])]));
    upload.updateDetails({ name: "Demo", chapters });
    await sent;
    await upload.whenSent();
    await upload.finish(METADATA);
    upload.updateDetails({ name: "Late", chapters: [] });
    await upload.whenSent();

    expect(host.argsOf("update_recording_upload")).toEqual([{ uploadId: "u-7", name: "Demo", chapters }]);
  });

  it("abort ends the upload once and closes it", async () => {
    const { host } = setUp();
    const upload = await openRecordingUpload(FOLDER, DETAILS);
    await upload.append(new Blob([new Uint8Array([1])]));

    await upload.abort();
    await upload.abort();

    expect(host.argsOf("abort_recording_upload")).toEqual([{ uploadId: "u-7" }]);
    await expect(upload.append(new Blob([new Uint8Array([2])]))).rejects.toBe(
      "The recording upload is already closed.",
    );
    await expect(upload.finish(METADATA)).rejects.toBe("The recording upload is already closed.");
  });

  it("may finish again after a failed finish, without dropping the upload", async () => {
    let finishes = 0;
    const { host, loopback } = setUp([], {
      finish_recording_upload: () => {
        finishes += 1;
        if (finishes === 1) throw new Error("index is locked");
        return SAVED_FILE;
      },
    });
    const upload = await openRecordingUpload(FOLDER, DETAILS);
    await upload.append(new Blob([new Uint8Array([1, 2])]));

    await expect(upload.finish(METADATA)).rejects.toBe("index is locked");
    await expect(upload.finish(METADATA)).resolves.toEqual(SAVED_FILE);

    expect(loopback.sent).toHaveLength(1);
    expect(host.argsOf("finish_recording_upload")).toHaveLength(2);
    expect(host.argsOf("abort_recording_upload")).toEqual([]);
  });

  it("rejects a finish with an invalid date and stays open", async () => {
    const { host } = setUp();
    const upload = await openRecordingUpload(FOLDER, DETAILS);
    await expect(upload.finish({ ...METADATA, date: new Date(Number.NaN) })).rejects.toBe(
      "The recording's date is not a valid date.",
    );
    await expect(upload.finish(METADATA)).resolves.toEqual(SAVED_FILE);
    expect(host.argsOf("finish_recording_upload")).toHaveLength(1);
  });

  it("refuses a second finish", async () => {
    const { host } = setUp();
    const upload = await openRecordingUpload(FOLDER, DETAILS);
    await upload.finish(METADATA);
    await expect(upload.finish(METADATA)).rejects.toBe("The recording upload is already closed.");
    expect(host.argsOf("finish_recording_upload")).toHaveLength(1);
  });
});
