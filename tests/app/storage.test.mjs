// Storage failing under a recording in the real app: a full disk, a write
// refused part-way, the save folder deleted. Each time the user keeps what
// reached the disk, is told what happened, and the index stays whole.
import { describe, test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { RunningApp, repoRoot } from "./support/app.mjs";
import {
  clickButton,
  decodeErrors,
  leftovers,
  pageText,
  pendingBytes,
  recordedSeconds,
  saveFolderOf,
  startRecording,
} from "./support/recorder.mjs";
import { waitForText } from "./support/page.mjs";
import { VirtualDisplay, sleep, waitFor } from "./support/x11.mjs";

const PREFERENCES_KEY = "mirelo-recorder-desktop-preferences";

// Points the recorder at `folder` the way the settings would, then reloads.
async function useSaveFolder(app, folder) {
  const main = app.page("main");
  await main.call(`
    const stored = JSON.parse(localStorage.getItem(args.key) || "{}");
    localStorage.setItem(args.key, JSON.stringify({ ...stored, saveFolder: args.folder }));
    location.reload();`, { key: PREFERENCES_KEY, folder });
  await waitFor(async () => (await pageText(main).catch(() => "")).includes("Start Recording"), { what: "the recorder page again" });
}

const bannerShows = (app, text) => waitForText(app.page("main"), text, { timeout: 60_000 });

function expectOneWholeEntry(folder, listed) {
  assert.equal(listed.length, 1, JSON.stringify(listed));
  assert.equal(JSON.parse(readFileSync(join(folder, ".mirelo-recordings.json"), "utf8")).length, 1);
  assert.ok(statSync(listed[0].file_path).size > 0);
  assert.deepEqual(leftovers(folder), []);
}

// A still screen records as a few bytes a second; a busy one fills a small
// disk or passes a size limit within seconds.
function paintBusyScreen(display) {
  return display.spawnHelper(join(repoRoot, "build", "bench", "capture", "kavio_bench_screen_painter"), []);
}

const asRoot = process.getuid?.() === 0;

describe("storage failing during a recording", () => {
  let display;
  before(async () => {
    display = await VirtualDisplay.start({ windowManager: true });
  });
  after(async () => {
    await display?.stop();
  });

  test("a full disk ends the recording, keeps what fit and says so", { skip: !asRoot && "mounting a tmpfs needs root" }, async () => {
    const mountPoint = mkdtempSync(join(tmpdir(), "kavio-full-disk-"));
    execFileSync("mount", ["-t", "tmpfs", "-o", "size=640k", "tmpfs", mountPoint]);
    const painter = paintBusyScreen(display);
    const app = await RunningApp.start(display);
    try {
      const folder = join(mountPoint, "Recordings");
      await useSaveFolder(app, folder);
      await startRecording(app);
      await bannerShows(app, "The disk is full. The recording was saved up to that moment.");
      const listed = await app.invoke("main", "list_recordings", { folder });
      expectOneWholeEntry(folder, listed);
    } finally {
      await app.stop();
      painter.kill();
      execFileSync("umount", [mountPoint]);
      rmSync(mountPoint, { recursive: true, force: true });
    }
  });

  test("a piece the host cannot write ends the recording and keeps everything before it", async () => {
    // The size limit below holds for every file the host process writes, the
    // web engine's shared memory included, so it is set only once the
    // recording is larger than any buffer the engine makes while it runs.
    const painter = paintBusyScreen(display);
    const app = await RunningApp.start(display);
    try {
      const folder = saveFolderOf(app);
      await startRecording(app);
      await recordedSeconds(app, 2);
      await waitFor(() => pendingBytes(folder) > 8_000_000, { timeout: 90_000, what: "8 MB recorded on disk" });
      // The next writes run into a file size limit, as into a full disk.
      const limit = pendingBytes(folder) + 30_000;
      execFileSync("prlimit", ["--pid", String(app.child.pid), `--fsize=${limit}`]);
      await bannerShows(app, "Part of the recording could not be saved. It was kept up to that moment.");
      const listed = await app.invoke("main", "list_recordings", { folder });
      expectOneWholeEntry(folder, listed);
      assert.ok(statSync(listed[0].file_path).size >= limit - 30_000);
      assert.equal(decodeErrors(listed[0].file_path), "");
    } finally {
      await app.stop();
      painter.kill();
    }
  });

  test("a save folder deleted during the recording is made again with the whole recording", async () => {
    const app = await RunningApp.start(display);
    try {
      const folder = saveFolderOf(app);
      await startRecording(app);
      await recordedSeconds(app, 2);
      await waitFor(() => pendingBytes(folder) > 0, { timeout: 30_000, what: "recorded bytes on disk" });
      rmSync(folder, { recursive: true, force: true });
      await sleep(2000);
      await clickButton(app.page("control-pill"), "^Stop and save recording");
      await waitFor(async () => (await app.invoke("main", "list_recordings", { folder })).length === 1,
        { timeout: 30_000, what: "the recording listed" });
      const [entry] = await app.invoke("main", "list_recordings", { folder });
      assert.equal(decodeErrors(entry.file_path), "");
      assert.deepEqual(leftovers(folder), []);
      assert.equal(statSync(folder).mode & 0o777, 0o700);
    } finally {
      await app.stop();
    }
  });
});
