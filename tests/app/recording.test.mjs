// A person's recording, start to library, in the real app: the recorder page,
// the floating pill, the global hotkeys and the library, on a real X server.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { RunningApp } from "./support/app.mjs";
import { clickButton, pageText } from "./support/recorder.mjs";
import { VirtualDisplay, sleep, waitFor } from "./support/x11.mjs";

// Clicks the button with the X server's pointer, where it is on the screen.
async function clickOnScreen(display, app, label, pattern) {
  const target = await app.page(label).call(`
    const pattern = new RegExp(args.pattern, "i");
    const button = [...document.querySelectorAll("button")].find((b) => pattern.test(b.getAttribute("aria-label") || ""));
    const rect = button.getBoundingClientRect();
    const origin = await window.__KAVIO_BRIDGE__.currentWindow().innerPosition();
    return { x: Math.round(origin.x + rect.left + rect.width / 2), y: Math.round(origin.y + rect.top + rect.height / 2) };`,
    { pattern });
  await display.x("xdotool", ["mousemove", "--sync", String(target.x), String(target.y), "click", "1"]);
}

describe("recording from the recorder page", () => {
  let display;
  let app;

  before(async () => {
    display = await VirtualDisplay.start({ windowManager: true, compositor: true });
    app = await RunningApp.start(display);
    await waitFor(async () => (await pageText(app.page("main"))).includes("Start Recording"), { what: "the recorder page" });
  });

  after(async () => {
    await app?.stop();
    await display?.stop();
  });

  test("Screen Only: the pill takes over, pause and a hotkey chapter, stop lands in the library and plays", async () => {
    const main = app.page("main");
    await clickButton(main, "^\\s*Start Recording");
    const pill = app.page("control-pill");
    await waitFor(async () => /Recording\s+00:0[1-9]/.test(await pageText(pill)), { timeout: 30_000, what: "the recording to run" });

    const pillWindow = await main.call(`
      const pill = window.__KAVIO_BRIDGE__.windowByLabel("control-pill");
      return { visible: await pill.isVisible(), position: await pill.outerPosition() };`);
    assert.equal(pillWindow.visible, true);
    // Bottom centre of the work area, 16 px above its edge (no panel on this display).
    assert.deepEqual(pillWindow.position, { x: (1920 - 440) / 2, y: 1080 - 104 - 16 });
    const mainPosition = await main.evaluate("window.__KAVIO_BRIDGE__.currentWindow().outerPosition()");
    assert.ok(mainPosition.x < -500 && mainPosition.y < -500, `main parked off-screen: ${JSON.stringify(mainPosition)}`);

    await clickOnScreen(display, app, "control-pill", "^Pause recording");
    await waitFor(async () => /Paused/.test(await pageText(pill)), { what: "the paused pill" });
    await clickOnScreen(display, app, "control-pill", "^Resume recording");
    await waitFor(async () => /Recording/.test(await pageText(pill)), { what: "the resumed pill" });

    await display.x("xdotool", ["key", "ctrl+shift+m"]);
    await sleep(1500);
    await clickOnScreen(display, app, "control-pill", "^Stop and save recording");

    await waitFor(async () => /saved locally/.test(await pageText(main)), { timeout: 30_000, what: "the library" });
    await waitFor(async () => {
      const restored = await main.evaluate("window.__KAVIO_BRIDGE__.currentWindow().outerPosition()");
      return restored.x > -100 && restored.y > -100;
    }, { what: "the main window back on screen" });
    assert.equal(await main.evaluate("window.__KAVIO_BRIDGE__.windowByLabel('control-pill').isVisible()"), false);

    const [entry] = await app.invoke("main", "list_recordings", { folder: `${app.home.home}/Videos/Mirelo` });
    assert.equal(entry.chapters.length, 1);
    assert.equal(entry.chapters[0].label, "Chapter 1");
    assert.match(entry.file_name, /^Recording .*\.webm$/);

    const playback = await waitFor(() => main.call(`
      const video = [...document.querySelectorAll("video")].find((v) => v.src.startsWith("kavio://app/local-file/"));
      if (!video || !(video.readyState >= 1)) return null;
      return { duration: video.duration, src: video.src };`), { what: "the library player" });
    assert.ok(Number.isFinite(playback.duration) && playback.duration > 1, `duration ${playback.duration}`);
    assert.match(playback.src, /^kavio:\/\/app\/local-file\//);
  });

  test("Screen + Webcam: the bubble floats at its corner, hides to the pill's eye button and comes back", async () => {
    const main = app.page("main");
    await waitFor(async () => (await main.call(`
      const button = [...document.querySelectorAll("button")].find((b) => /^\\s*(New recording|Record)\\s*$/i.test(b.textContent));
      if (button) button.click();
      return (document.body.innerText || "").includes("Start Recording");`)), { what: "the recorder page" });
    await clickButton(main, "Screen \\+ Webcam");
    await clickButton(main, "^\\s*Start Recording");
    const bubble = app.page("bubble-preview");
    // Floating and past the countdown (whose timer also reads 00:03 to
    // 00:01): the bubble's timer shows recorded seconds.
    await waitFor(async () => (await main.evaluate("window.__KAVIO_BRIDGE__.windowByLabel('bubble-preview').isVisible()")) &&
      /00:0[1-9]/.test(await pageText(bubble)) && !(await bubble.evaluate("!!document.querySelector('.bubble-hub-countdown')")),
      { timeout: 30_000, what: "the bubble floating while recording" });
    const placed = await main.call(`
      const bubble = window.__KAVIO_BRIDGE__.windowByLabel("bubble-preview");
      return { visible: await bubble.isVisible(), position: await bubble.outerPosition(), size: await bubble.innerSize() };`);
    assert.equal(placed.visible, true);
    assert.deepEqual(placed.size, { width: 176, height: 176 });
    assert.ok(placed.position.x > 1920 - 176 - 100 && placed.position.y > 1080 - 176 - 120, `bottom-right corner: ${JSON.stringify(placed.position)}`);
    assert.equal(await main.evaluate("window.__KAVIO_BRIDGE__.windowByLabel('control-pill').isVisible()"), false);

    await clickButton(bubble, "^Hide camera bubble");
    await waitFor(async () => !(await main.evaluate("window.__KAVIO_BRIDGE__.windowByLabel('bubble-preview').isVisible()")) &&
      (await main.evaluate("window.__KAVIO_BRIDGE__.windowByLabel('control-pill').isVisible()")), { what: "the pill instead of the bubble" });
    await clickOnScreen(display, app, "control-pill", "^Show camera bubble");
    await waitFor(async () => (await main.evaluate("window.__KAVIO_BRIDGE__.windowByLabel('bubble-preview').isVisible()")), { what: "the bubble back" });
    const back = await main.evaluate("window.__KAVIO_BRIDGE__.windowByLabel('bubble-preview').outerPosition()");
    assert.deepEqual(back, placed.position, "the bubble returns where it was");

    await clickButton(bubble, "^Stop and save recording");
    await waitFor(async () => /saved locally/.test(await pageText(main)), { timeout: 30_000, what: "the library" });
  });

  test("the stop hotkey during the countdown cancels: nothing is saved", async () => {
    const main = app.page("main");
    await waitFor(async () => (await main.call(`
      const button = [...document.querySelectorAll("button")].find((b) => /^\\s*(New recording|Record)\\s*$/i.test(b.textContent));
      if (button) button.click();
      return (document.body.innerText || "").includes("Start Recording");`)), { what: "the recorder page again" });
    const before = await app.invoke("main", "list_recordings", { folder: `${app.home.home}/Videos/Mirelo` });
    await clickButton(main, "^\\s*Start Recording");
    await waitFor(async () => /Starting in/.test(await pageText(app.page("control-pill"))), { timeout: 20_000, what: "the countdown" });
    await display.x("xdotool", ["key", "ctrl+shift+s"]);
    await waitFor(async () => (await main.evaluate("window.__KAVIO_BRIDGE__.currentWindow().outerPosition()")).x > -100, { what: "main back" });
    await sleep(4000);
    const afterCancel = await app.invoke("main", "list_recordings", { folder: `${app.home.home}/Videos/Mirelo` });
    assert.equal(afterCancel.length, before.length);
  });
});

describe("the tray menu", () => {
  test("stops a running recording from the menu of the tray icon", async () => {
    const display = await VirtualDisplay.start({ windowManager: true });
    // A system tray for the icon to live in, docked at the bottom right.
    display.spawnHelper("trayer", ["--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width", "120",
      "--heighttype", "pixel", "--height", "28", "--SetDockType", "true"]);
    let app;
    try {
      app = await RunningApp.start(display);
      const main = app.page("main");
      await waitFor(async () => (await pageText(main)).includes("Start Recording"), { what: "the recorder page" });
      await clickButton(main, "^\\s*Start Recording");
      await waitFor(async () => /Recording\s+00:0[1-9]/.test(await pageText(app.page("control-pill"))), { timeout: 30_000, what: "the recording" });
      // Looked up now: the icon moves when the tray embeds it.
      const trayIcon = await waitFor(async () => {
        for (const id of await display.windowIds("mirelo-recorder-desktop", { onlyVisible: true })) {
          const info = await display.windowInfo(id);
          if (info.width <= 32 && info.height <= 32) return info;
        }
        return null;
      }, { what: "the tray icon" });
      // The menu is a popup window of the app's own; keys go to it once it shows.
      await display.openTrayMenu("mirelo-recorder-desktop", trayIcon);
      await sleep(500);
      // "Start Recording" is disabled while recording, so the first item the
      // keyboard reaches is "Stop Recording".
      await display.x("xdotool", ["key", "Down"]);
      await sleep(300);
      await display.x("xdotool", ["key", "Return"]);
      await waitFor(async () => /saved locally/.test(await pageText(main)), { timeout: 30_000, what: "the library after the tray stop" });
      const listed = await app.invoke("main", "list_recordings", { folder: `${app.home.home}/Videos/Mirelo` });
      assert.equal(listed.length, 1);
    } finally {
      await app?.stop();
      await display.stop();
    }
  });
});
