import { afterEach, describe, expect, it, vi } from "vitest";
import { NO_HOST_ERROR } from "../platform/host";
import {
  hostDeleteRecording,
  hostEnsureSaveFolder,
  hostListRecordings,
  hostRevealRecording,
  hostSaveRecording,
  savedRecordingFromEntry,
} from "./recordings";
import type { RecordingEntry, SavedRecording } from "./types";
import { fakeFileUrl, installFakeBridge, uninstallFakeBridge } from "../platform/testing/fakeBridge";
import { bytesOf, stubLoopbackFetch } from "../platform/testing/fetchStub";

const FOLDER = "/home/ana/Videos/Mirelo";

function makeEntry(overrides: Partial<RecordingEntry> = {}): RecordingEntry {
  return {
    id: "rec-1",
    name: "Weekly demo",
    file_name: "Weekly demo.webm",
    file_path: `${FOLDER}/Weekly demo.webm`,
    duration: "01:02:03",
    size_mb: "12.3",
    date: "2026-03-01T10:20:30.456Z",
    chapters: [{ id: "c1", label: "Intro", time: 0, timestamp: "00:00" }],
    ...overrides,
  };
}

function makeRecording(overrides: Partial<SavedRecording> = {}): SavedRecording {
  return {
    id: "rec-2",
    name: "Fresh take",
    filePath: "",
    url: "",
    blob: new Blob([new Uint8Array([1, 2, 255])]),
    duration: "00:03",
    sizeMB: "0.0",
    date: new Date(Date.UTC(2026, 0, 2, 3, 4, 5, 6)),
    chapters: [{ id: "c9", label: "Chapter 1", time: 2000, timestamp: "00:02" }],
    ...overrides,
  };
}

afterEach(() => {
  uninstallFakeBridge();
  vi.unstubAllGlobals();
});

describe("savedRecordingFromEntry", () => {
  it("maps the host's keys and makes the file loadable", () => {
    installFakeBridge();
    const entry = makeEntry();
    const recording = savedRecordingFromEntry(entry);

    expect(recording).toMatchObject({
      id: "rec-1",
      name: "Weekly demo",
      filePath: `${FOLDER}/Weekly demo.webm`,
      url: fakeFileUrl(`${FOLDER}/Weekly demo.webm`),
      duration: "01:02:03",
      sizeMB: "12.3",
      chapters: entry.chapters,
    });
    expect(recording.blob).toBeInstanceOf(Blob);
    expect(recording.blob.size).toBe(0);
  });

  it.each([
    ["2026-03-01T10:20:30.456Z", Date.UTC(2026, 2, 1, 10, 20, 30, 456)],
    ["2025-12-31T23:59:59.999Z", Date.UTC(2025, 11, 31, 23, 59, 59, 999)],
    ["2026-03-01T12:20:30.000+02:00", Date.UTC(2026, 2, 1, 10, 20, 30, 0)],
  ])("reads the date %s", (text, time) => {
    expect(savedRecordingFromEntry(makeEntry({ date: text })).date.getTime()).toBe(time);
  });

  it("keeps an unreadable date as an invalid date rather than failing the list", () => {
    expect(Number.isNaN(savedRecordingFromEntry(makeEntry({ date: "yesterday" })).date.getTime())).toBe(true);
  });
});

describe("hostListRecordings", () => {
  it.each([
    ["inside the host", true],
    ["in a browser", false],
  ])("with no folder gives no recordings and asks nothing, %s", async (_where, inShell) => {
    const fake = inShell ? installFakeBridge() : null;
    await expect(hostListRecordings("")).resolves.toEqual([]);
    expect(fake?.invocations ?? []).toEqual([]);
  });

  it("lists the folder in the host's order, each with an empty blob and a URL", async () => {
    const fake = installFakeBridge({
      commands: {
        list_recordings: () => [
          makeEntry({ id: "new", file_path: `${FOLDER}/b.webm` }),
          makeEntry({ id: "old", file_path: `${FOLDER}/a.webm` }),
        ],
      },
    });

    const recordings = await hostListRecordings(FOLDER);

    expect(fake.invocations).toEqual([{ command: "list_recordings", args: { folder: FOLDER } }]);
    expect(recordings.map((recording) => recording.id)).toEqual(["new", "old"]);
    for (const recording of recordings) {
      expect(recording.blob.size).toBe(0);
      expect(recording.url).toBe(fakeFileUrl(recording.filePath));
      expect(recording.url).not.toBe("");
    }
  });

  it("passes the host's failure on as it is", async () => {
    installFakeBridge({
      commands: {
        list_recordings: () => {
          throw new Error("missing field `date` at line 4 column 3");
        },
      },
    });
    await expect(hostListRecordings(FOLDER)).rejects.toBe("missing field `date` at line 4 column 3");
  });

  it("fails outside the host for a real folder", async () => {
    await expect(hostListRecordings(FOLDER)).rejects.toBe(NO_HOST_ERROR);
  });
});

describe("the store's simple commands", () => {
  it.each<[string, () => Promise<void>, string, Record<string, unknown>]>([
    ["hostEnsureSaveFolder", () => hostEnsureSaveFolder(FOLDER), "ensure_save_folder", { folder: FOLDER }],
    [
      "hostDeleteRecording",
      () => hostDeleteRecording(FOLDER, "rec-1"),
      "delete_recording",
      { folder: FOLDER, id: "rec-1" },
    ],
    [
      "hostRevealRecording",
      () => hostRevealRecording(`${FOLDER}/a.webm`),
      "reveal_recording",
      { filePath: `${FOLDER}/a.webm` },
    ],
  ])("%s sends %s", async (_name, call, command, args) => {
    const fake = installFakeBridge({ commands: { [command]: () => null } });
    await expect(call()).resolves.toBeUndefined();
    expect(fake.invocations).toEqual([{ command, args }]);
  });

  it.each([
    ["hostEnsureSaveFolder", () => hostEnsureSaveFolder(FOLDER)],
    ["hostDeleteRecording", () => hostDeleteRecording(FOLDER, "rec-1")],
    ["hostRevealRecording", () => hostRevealRecording(`${FOLDER}/a.webm`)],
  ])("%s passes the host's failure on", async (_name, call) => {
    installFakeBridge({
      commands: Object.fromEntries(
        ["ensure_save_folder", "delete_recording", "reveal_recording"].map((command) => [
          command,
          () => {
            throw new Error("os error 13");
          },
        ]),
      ),
    });
    await expect(call()).rejects.toBe("os error 13");
  });
});

describe("hostSaveRecording", () => {
  function installSavingHost() {
    return installFakeBridge({
      commands: {
        begin_recording_upload: () => ({
          upload_id: "u-1",
          endpoint: "http://127.0.0.1:5555/up",
          secret: "s",
        }),
        finish_recording_upload: () => ({
          file_path: `${FOLDER}/Fresh take.webm`,
          file_name: "Fresh take.webm",
        }),
        abort_recording_upload: () => null,
      },
    });
  }

  it("sends the bytes 1, 2, 255 and returns the record with its file", async () => {
    const fake = installSavingHost();
    const { sent } = stubLoopbackFetch();
    const recording = makeRecording();

    const saved = await hostSaveRecording(FOLDER, recording);

    expect(sent).toHaveLength(1);
    expect(await bytesOf(sent[0].body)).toEqual([1, 2, 255]);
    expect(fake.argsOf("finish_recording_upload")).toEqual([
      {
        uploadId: "u-1",
        folder: FOLDER,
        id: "rec-2",
        name: "Fresh take",
        duration: "00:03",
        sizeMb: "0.0",
        date: "2026-01-02T03:04:05.006Z",
        chapters: recording.chapters,
      },
    ]);
    expect(saved).toEqual({
      ...recording,
      filePath: `${FOLDER}/Fresh take.webm`,
      url: fakeFileUrl(`${FOLDER}/Fresh take.webm`),
    });
    expect(saved.blob).toBe(recording.blob);
  });

  it("fails with the upload's error text", async () => {
    installSavingHost();
    stubLoopbackFetch([{ status: 507, text: "disk full" }]);
    await expect(hostSaveRecording(FOLDER, makeRecording())).rejects.toBe("disk full");
  });
});
