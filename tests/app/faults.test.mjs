// The app killed at every moment of a recording's life, and a page that
// dies while recording: after the restart the index is whole, every listed
// file decodes cleanly, nothing is left over, and at most about a second of
// the recording is lost, with its name and chapters.
import { describe, test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { RunningApp, makeHome } from "./support/app.mjs";
import {
  clickButton,
  decodeErrors,
  leftovers,
  pageText,
  pendingBytes,
  probedSeconds,
  recordedSeconds,
  saveFolderOf,
  startRecording,
} from "./support/recorder.mjs";
import { VirtualDisplay, sleep, waitFor } from "./support/x11.mjs";

// Kills the app the moment its UI thread (where the store runs) makes the
// `when`th call of `syscall`.
async function killAtSystemCall(app, syscall, when) {
  const args = ["-p", String(app.child.pid), "-o", "/dev/null", "-e", `trace=${syscall}`,
    "-e", `inject=${syscall}:signal=KILL:when=${when}`];
  const tracer = spawn("strace", args, { stdio: ["ignore", "ignore", "pipe"] });
  let said = "";
  tracer.stderr.on("data", (chunk) => (said += chunk));
  await waitFor(() => /attached/.test(said), { what: `strace attached (${said})` });
  return tracer;
}

// The chapter hotkey, and time for the chapter to reach the host.
async function addChapter(display) {
  await display.x("xdotool", ["key", "ctrl+shift+m"]);
  await sleep(1500);
}

// A second of recording may be in the recorder, not yet handed out as a
// chunk, and the chunk before it on its way to the host.
const LOSS_ALLOWED = 2;

// On a busy machine the recorder's first chunks can come seconds late; the
// losses are measured once they flow.
async function chunksArriving(app) {
  const folder = saveFolderOf(app);
  const before = pendingBytes(folder);
  await waitFor(() => pendingBytes(folder) > before, { timeout: 30_000, what: "recorded bytes reaching the folder" });
}

// The recording as the next start finds it: listed once, whole, alone.
async function expectRecovered(display, home, { chapters, atLeastSeconds }) {
  const app = await RunningApp.start(display, { home });
  try {
    const folder = saveFolderOf(app);
    const listed = await app.invoke("main", "list_recordings", { folder });
    const index = `${folder}/.mirelo-recordings.json`;
    if (existsSync(index)) assert.deepEqual(JSON.parse(readFileSync(index, "utf8")).length, listed.length);
    assert.deepEqual(leftovers(folder), []);
    if (atLeastSeconds === 0) {
      assert.deepEqual(listed, []);
      return;
    }
    assert.equal(listed.length, 1, JSON.stringify(listed));
    const [entry] = listed;
    assert.match(entry.name, /^Recording \d/);
    assert.deepEqual(entry.chapters.map((chapter) => chapter.label), chapters);
    assert.equal(decodeErrors(entry.file_path), "");
    const seconds = probedSeconds(entry.file_path);
    assert.ok(seconds >= atLeastSeconds, `${seconds} s kept, at least ${atLeastSeconds} s expected: ${JSON.stringify(entry)}`);
  } finally {
    await app.stop();
  }
}

describe("the app killed during a recording", () => {
  let display;
  before(async () => {
    display = await VirtualDisplay.start({ windowManager: true });
  });
  after(async () => {
    await display?.stop();
  });

  // Five seconds recorded with a chapter at two, the chunks flowing.
  async function recordWithAChapter(app, display) {
    await recordedSeconds(app, 2);
    await addChapter(display);
    await recordedSeconds(app, 5);
    await chunksArriving(app);
    return { chapters: ["Chapter 1"], atLeastSeconds: (await recordedSeconds(app, 5)) - LOSS_ALLOWED };
  }

  async function killNow(app) {
    app.child.kill("SIGKILL");
    await app.exited;
  }

  // The user stops the recording and the app dies at the `when`th `syscall` of the finish.
  function killWhileFinishing(syscall, when) {
    return async (app) => {
      const tracer = await killAtSystemCall(app, syscall, when);
      await clickButton(app.page("control-pill"), "^Stop and save recording");
      const ended = await Promise.race([app.exited, sleep(30_000).then(() => null)]);
      tracer.kill("SIGKILL");
      assert.equal(ended?.signal, "SIGKILL", "the app was killed at the system call");
    };
  }

  const points = [
    {
      name: "during the countdown",
      async until(app) {
        await waitFor(async () => /Starting in/.test(await pageText(app.page("control-pill"))), { what: "the countdown" });
        return { chapters: [], atLeastSeconds: 0 };
      },
      die: killNow,
    },
    { name: "five seconds into the recording", until: recordWithAChapter, die: killNow },
    {
      name: "while paused",
      async until(app, display) {
        await recordedSeconds(app, 4);
        await chunksArriving(app);
        const shown = await recordedSeconds(app, 4);
        await clickButton(app.page("control-pill"), "^Pause recording");
        await waitFor(async () => /Paused/.test(await pageText(app.page("control-pill"))), { what: "the pause" });
        await addChapter(display);
        await sleep(2000);
        return { chapters: ["Chapter 1"], atLeastSeconds: shown - LOSS_ALLOWED };
      },
      die: killNow,
    },
    {
      name: "during the rewrite that gives the file its duration",
      until: recordWithAChapter,
      die: killWhileFinishing("copy_file_range", 1),
    },
    { name: "as the finished file takes its name", until: recordWithAChapter, die: killWhileFinishing("renameat2", 1) },
    // The finish renames twice: its sidecar into place, then the new index.
    { name: "during the index write", until: recordWithAChapter, die: killWhileFinishing("rename", 2) },
  ];
  for (const point of points) {
    test(`${point.name}: the next start finds what was recorded`, async () => {
      const home = makeHome();
      const app = await RunningApp.start(display, { home });
      let expected;
      try {
        await startRecording(app);
        expected = await point.until(app, display);
        await point.die(app);
      } finally {
        await app.stop();
      }
      await expectRecovered(display, home, expected);
    });
  }
});

describe("a page that dies while recording", () => {
  test("the host saves the recording with its chapters, the page comes back and the pill goes", async () => {
    const display = await VirtualDisplay.start({ windowManager: true });
    const app = await RunningApp.start(display);
    try {
      await startRecording(app);
      await recordedSeconds(app, 2);
      await addChapter(display);
      await recordedSeconds(app, 5);
      await chunksArriving(app);
      const shown = await recordedSeconds(app, 5);
      const folder = saveFolderOf(app);
      app.page("main").send("Page.crash").catch(() => undefined);

      // The pages may share the renderer that died: all are looked up again.
      for (const label of ["control-pill", "bubble-preview"]) await app.reconnect(label);
      const main = await app.reconnect("main");
      await waitFor(async () => (await pageText(main)).length > 0, { what: "the main page again" });
      await waitFor(async () => !(await main.evaluate("window.__KAVIO_BRIDGE__.windowByLabel('control-pill').isVisible()")),
        { what: "the pill hidden" });
      await waitFor(async () => {
        const position = await main.evaluate("window.__KAVIO_BRIDGE__.currentWindow().outerPosition()");
        return position.x > -100 && position.y > -100;
      }, { what: "the main window back on screen" });

      const listed = await app.invoke("main", "list_recordings", { folder });
      assert.equal(listed.length, 1);
      assert.match(listed[0].name, /^Recording \d/);
      assert.deepEqual(listed[0].chapters.map((chapter) => chapter.label), ["Chapter 1"]);
      assert.equal(decodeErrors(listed[0].file_path), "");
      assert.ok(probedSeconds(listed[0].file_path) >= shown - LOSS_ALLOWED);
      assert.deepEqual(leftovers(folder), []);

      // The recorder works again: a new recording starts and stops from the pill.
      await startRecording(app);
      await recordedSeconds(app, 1);
      await chunksArriving(app);
      await clickButton(app.page("control-pill"), "^Stop and save recording");
      await waitFor(async () => (await app.invoke("main", "list_recordings", { folder })).length === 2, { timeout: 30_000, what: "the second recording" });
    } finally {
      await app.stop();
      await display.stop();
    }
  });
});
