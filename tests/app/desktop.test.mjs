// The app as one desktop session has it: one running app per user, which a
// later start brings forward, and the user's own videos folder.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { existsSync, readFileSync, writeFileSync, mkdirSync } from "node:fs";
import { join } from "node:path";
import { RunningApp, appBinary, makeHome } from "./support/app.mjs";
import { listPageTargets } from "./support/cdp.mjs";
import { clickButton } from "./support/page.mjs";
import { VirtualDisplay, sleep, waitFor } from "./support/x11.mjs";

function startAgain(env) {
  const child = spawn(appBinary, [], { stdio: ["ignore", "pipe", "pipe"], env });
  let output = "";
  child.stdout.on("data", (chunk) => (output += chunk));
  child.stderr.on("data", (chunk) => (output += chunk));
  const exited = new Promise((resolve) => child.on("exit", (code, signal) => resolve({ code, signal })));
  return { child, exited, output: () => output };
}

async function activeWindow(display) {
  const text = await display.x("xprop", ["-root", "_NET_ACTIVE_WINDOW"]);
  const id = /window id # (0x[0-9a-f]+)/.exec(text)?.[1];
  return id ? String(Number(id)) : null;
}

function isAlive(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

describe("one app per user session", () => {
  let display;
  before(async () => {
    display = await VirtualDisplay.start({ windowManager: true });
  });
  after(async () => {
    await display?.stop();
  });

  test("a second start brings the running app's main window forward and ends with 0 without opening a second app", async () => {
    const app = await RunningApp.start(display);
    try {
      // The main window by its title: it is the only one the app shows at start.
      const mainId = await waitFor(() => display.windowIdByTitle("mirelo-recorder-desktop", "Kavio", { onlyVisible: true }),
        { what: "the main window" });
      const windowsBefore = (await display.windowIds("mirelo-recorder-desktop")).length;
      await display.x("xdotool", ["windowactivate", "--sync", mainId]);
      await waitFor(async () => (await activeWindow(display)) === mainId, { what: "the main window to take the focus" });
      await display.x("xdotool", ["key", "--clearmodifiers", "alt+F4"]);
      await waitFor(async () => (await display.windowIds("mirelo-recorder-desktop", { onlyVisible: true })).length === 0,
        { what: "main to close" });

      // As a desktop launcher starts it, with a startup-notification id.
      const second = startAgain({ ...app.env, DESKTOP_STARTUP_ID: `kavio-test-${process.pid}_TIME1` });
      const exit = await Promise.race([second.exited, sleep(20_000).then(() => "still running")]);
      assert.deepEqual(exit, { code: 0, signal: null }, second.output());

      await waitFor(async () => (await display.windowIds("mirelo-recorder-desktop", { onlyVisible: true })).includes(mainId),
        { what: "the main window to show again" });
      await waitFor(async () => (await activeWindow(display)) === mainId, { what: "the main window to be active" });
      assert.equal((await display.windowIds("mirelo-recorder-desktop")).length, windowsBefore, "no window was added");
      assert.equal((await listPageTargets(app.port)).length, 3, "the running app still has its three pages");
      assert.equal(await app.invoke("main", "get_platform"), "linux");
    } finally {
      await app.stop();
    }
  });

  test("a second start during a recording brings the main window back from where the recording parked it", async () => {
    const app = await RunningApp.start(display);
    try {
      const main = app.page("main");
      await waitFor(async () => (await main.text()).includes("Start Recording"), { what: "the recorder page" });
      await clickButton(main, "^Start Recording");
      await waitFor(async () => /Recording\s+00:0[1-9]/.test(await app.page("control-pill").text()),
        { timeout: 30_000, what: "the recording" });
      const mainWindow = async () => {
        const id = await display.windowIdByTitle("mirelo-recorder-desktop", "Kavio");
        return id ? display.windowInfo(id) : null;
      };
      assert.ok((await mainWindow()).x < -10_000, "parked off-screen while recording");

      const second = startAgain(app.env);
      assert.deepEqual(await second.exited, { code: 0, signal: null }, second.output());
      await waitFor(async () => {
        const info = await mainWindow();
        return info.mapped && info.x >= 0 && info.y >= 0;
      }, { what: "the main window back on the screen" });
      assert.match(await app.page("control-pill").text(), /Recording/, "the recording goes on");
    } finally {
      await app.stop();
    }
  });

  test("an app killed with a program it started still running never blocks the next start", async () => {
    const home = makeHome();
    // A browser the app started that outlives it, as a real one would.
    const browserPidFile = join(home.home, "browser.pid");
    writeFileSync(home.browser, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${home.openedLog}'\necho $$ > '${browserPidFile}'\nexec sleep 60\n`);
    const first = await RunningApp.start(display, { home });
    let browserPid;
    try {
      await first.page("main").call(`return window.__KAVIO_BRIDGE__.invoke("plugin:opener|open_url", { url: "https://kavio.example/" });`);
      browserPid = Number(await waitFor(() => existsSync(browserPidFile) && readFileSync(browserPidFile, "utf8").trim(),
        { what: "the browser to start" }));
      first.child.kill("SIGKILL");
      await first.exited;
      assert.ok(isAlive(browserPid), "the browser outlives the app");

      const next = await RunningApp.start(display, { home });
      try {
        assert.equal(await next.invoke("main", "get_platform"), "linux");
        assert.ok(isAlive(browserPid), "the browser was still running while the app started");
        // The killed app's socket file was left behind; the new app answers in its place.
        const later = startAgain(next.env);
        assert.deepEqual(await later.exited, { code: 0, signal: null }, later.output());
      } finally {
        await next.stop();
      }
    } finally {
      await first.stop();
      if (browserPid && isAlive(browserPid)) process.kill(browserPid, "SIGTERM");
    }
  });

  test("apps of different users run side by side", async () => {
    const [one, two] = await Promise.all([RunningApp.start(display), RunningApp.start(display)]);
    try {
      assert.deepEqual(await Promise.all([one.invoke("main", "get_platform"), two.invoke("main", "get_platform")]),
        ["linux", "linux"]);
    } finally {
      await Promise.all([one.stop(), two.stop()]);
    }
  });
});

describe("the user's videos folder", () => {
  let display;
  let app;
  before(async () => {
    display = await VirtualDisplay.start({ windowManager: false });
    const home = makeHome();
    mkdirSync(join(home.home, ".config"), { recursive: true });
    writeFileSync(join(home.home, ".config/user-dirs.dirs"),
      '# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR="$HOME/Bureau"\nXDG_VIDEOS_DIR="$HOME/Vidéos"\n');
    app = await RunningApp.start(display, { home });
  });
  after(async () => {
    await app?.stop();
    await display?.stop();
  });

  test("holds the default save folder, whose recordings the pages may play", async () => {
    const folder = await app.invoke("main", "get_default_save_folder");
    assert.equal(folder, join(app.home.home, "Vidéos", "Mirelo"));
    const webm = execFileSync("ffmpeg", ["-loglevel", "error", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=10", "-t", "1",
      "-c:v", "libvpx", "-f", "webm", "-"]);
    const saved = await app.page("main").call(`
      const data = Array.from(Uint8Array.from(atob(args.base64), (c) => c.charCodeAt(0)));
      return window.__KAVIO_BRIDGE__.invoke("save_recording", { folder: args.folder, id: "v1", name: "Clip", duration: "00:01",
        sizeMb: "0.0", date: "2026-03-01T10:00:00.000Z", chapters: [], data });`, { base64: webm.toString("base64"), folder });
    assert.equal(saved.file_path, join(folder, "Clip.webm"));
    const loaded = await app.page("main").call(`
      return await new Promise((resolve) => {
        const video = document.createElement("video");
        video.addEventListener("loadedmetadata", () => resolve("loaded"), { once: true });
        video.addEventListener("error", () => resolve("refused"), { once: true });
        video.src = window.__KAVIO_BRIDGE__.fileUrl(args.path);
      });`, { path: saved.file_path });
    assert.equal(loaded, "loaded");
  });
});
