// The app's windows as a new user meets them on a real desktop (openbox,
// a compositor and a tray): where they go during and after a recording, what
// task bars see, the tray icon and its menu, the bubble's resizing and its
// swap with the pill.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { RunningApp } from "./support/app.mjs";
import { clickButton } from "./support/recorder.mjs";
import { waitForText } from "./support/page.mjs";
import { VirtualDisplay, sleep, waitFor } from "./support/x11.mjs";

const pageText = (page) => page.evaluate("document.body.innerText");
const windowCall = (page, label, operation) =>
  page.evaluate(`window.__KAVIO_BRIDGE__.windowByLabel(${JSON.stringify(label)}).${operation}()`);

// Where an element of a page is on the screen, in X pixels.
async function screenPoint(app, label, selector) {
  return app.page(label).call(`
    const element = document.querySelector(args.selector);
    const rect = element.getBoundingClientRect();
    const origin = await window.__KAVIO_BRIDGE__.currentWindow().innerPosition();
    return { x: Math.round(origin.x + rect.left + rect.width / 2), y: Math.round(origin.y + rect.top + rect.height / 2) };`,
    { selector });
}

async function windowIdByTitle(display, title) {
  const id = await display.windowIdByTitle("mirelo-recorder-desktop", title);
  if (!id) throw new Error(`no window titled ${title}`);
  return id;
}

async function recordFromPage(app, mode) {
  const main = app.page("main");
  await waitFor(async () => (await main.call(`
    const button = [...document.querySelectorAll("button")].find((b) => /^\\s*(New recording|Record)\\s*$/i.test(b.textContent));
    if (button) button.click();
    return (document.body.innerText || "").includes("Start Recording");`)), { what: "the recorder page" });
  await clickButton(main, mode);
  await clickButton(main, "^\\s*Start Recording");
}

// The bubble's timer also reads 00:0N while counting down (and a loaded
// machine may count down slowly); the recorder's own status says when
// recorded time runs.
async function recordedTimeRuns(main) {
  await main.evaluate(`window.__recordedAt = null; window.__KAVIO_BRIDGE__.listen("mirelo://recording-status",
    (s) => { if (s.mode === "recording" && s.elapsed !== "00:00") window.__recordedAt = s.elapsed; }); true`);
  await waitFor(async () => (await main.evaluate("window.__recordedAt")) !== null,
    { timeout: 30_000, what: "recording past the countdown" });
}

async function stopAndWaitForLibrary(app) {
  await app.page("main").evaluate(`window.__KAVIO_BRIDGE__.emit("mirelo://recording-action", { action: "finish" })`);
  await waitForText(app.page("main"), "saved locally", { timeout: 40_000, what: "the library" });
}

describe("windows around a recording", () => {
  let display;
  let app;

  before(async () => {
    display = await VirtualDisplay.start({ windowManager: true, compositor: true });
    // A system tray, docked at the bottom right like a panel's.
    display.spawnHelper("trayer", ["--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width", "120",
      "--heighttype", "pixel", "--height", "28", "--SetDockType", "true"]);
    app = await RunningApp.start(display);
    await waitFor(async () => (await pageText(app.page("main"))).includes("Start Recording"), { what: "the recorder page" });
  });

  after(async () => {
    await app?.stop();
    await display?.stop();
  });

  test("a maximised main window comes back maximised, and un-maximising returns it to its normal size", async () => {
    const main = app.page("main");
    // The app's first arrangement gives the main window its default size once
    // the page is up; on a slow machine that can land after a maximise made
    // right at start, so maximise until it holds.
    await waitFor(async () => {
      if (!(await windowCall(main, "main", "isMaximized"))) await windowCall(main, "main", "maximize");
      await sleep(500);
      return (await windowCall(main, "main", "isMaximized")) && (await windowCall(main, "main", "innerSize")).width > 1500;
    }, { what: "the maximised window" });
    await recordFromPage(app, "Screen \\+ Webcam");
    await waitFor(async () => /00:0[4-9]/.test(await pageText(app.page("bubble-preview"))), { timeout: 30_000, what: "the recording" });
    await waitFor(async () => (await windowCall(main, "main", "outerPosition")).x < -1000, { what: "the main window parked" });
    await stopAndWaitForLibrary(app);

    await waitFor(async () => (await windowCall(main, "main", "isMaximized")) &&
      (await windowCall(main, "main", "innerSize")).width > 1500, { what: "the window maximised again" });
    await windowCall(main, "main", "unmaximize");
    const normal = await waitFor(async () => {
      const size = await windowCall(main, "main", "innerSize");
      return size.width < 1500 ? size : null;
    }, { what: "the normal size" });
    assert.deepEqual(normal, { width: 900, height: 680 });
  });

  test("the webcam layout after parking shows the main window full screen on the monitor, not at the parking place", async () => {
    const main = app.page("main");
    await recordFromPage(app, "Screen \\+ Webcam");
    await waitFor(async () => (await windowCall(main, "bubble-preview", "isVisible")) &&
      (await windowCall(main, "main", "outerPosition")).x < -1000, { timeout: 30_000, what: "the bubble with main parked" });
    await recordedTimeRuns(main);

    await main.evaluate(`window.__KAVIO_BRIDGE__.emit("mirelo://recording-action", { action: "switch-view" })`);
    // Leaving the parking place re-creates the native window: look it up each time.
    const shown = await waitFor(async () => {
      const info = await display.windowInfo(await windowIdByTitle(display, "Kavio"));
      return info.mapped && info.x === 0 && info.y === 0 && info.width === 1920 && info.height === 1080 ? info : null;
    }, { what: "the main window full screen on the monitor" });
    assert.equal(shown.mapped, true);
    assert.equal(await windowCall(main, "main", "isFullscreen"), true);
    assert.equal(await windowCall(main, "bubble-preview", "isVisible"), false);

    // Back to the screen: parked again, then restored after the stop.
    await main.evaluate(`window.__KAVIO_BRIDGE__.emit("mirelo://recording-action", { action: "switch-view" })`);
    await waitFor(async () => (await windowCall(main, "main", "outerPosition")).x < -1000, { what: "main parked again" });
    await stopAndWaitForLibrary(app);
    assert.equal(await windowCall(main, "main", "isFullscreen"), false);
  });

  test("the floating windows stay out of task bars and pagers; the main window does not", async () => {
    const main = app.page("main");
    await windowCall(main, "control-pill", "show");
    await windowCall(main, "bubble-preview", "show");
    for (const [title, skipped] of [["Kavio Recording", true], ["Kavio Bubble", true], ["Kavio", false]]) {
      const id = await windowIdByTitle(display, title);
      const state = await waitFor(async () => {
        const text = await display.x("xprop", ["-id", id, "_NET_WM_STATE"]);
        return !skipped || text.includes("SKIP_PAGER") ? text : null;
      }, { what: `the state of ${title}` });
      assert.equal(state.includes("_NET_WM_STATE_SKIP_TASKBAR"), skipped, `${title}: ${state}`);
      assert.equal(state.includes("_NET_WM_STATE_SKIP_PAGER"), skipped, `${title}: ${state}`);
    }
    await windowCall(main, "control-pill", "hide");
    await windowCall(main, "bubble-preview", "hide");
  });

  test("the tray icon shows the recording and opens its menu on a left click", async () => {
    const main = app.page("main");
    const trayIcon = async () => waitFor(async () => {
      for (const id of await display.windowIds("mirelo-recorder-desktop", { onlyVisible: true })) {
        const info = await display.windowInfo(id);
        if (info.width <= 32 && info.height <= 32) return info;
      }
      return null;
    }, { what: "the tray icon" });
    // Red pixels of the icon: the recording badge is red, the idle mark blue.
    const redPixels = async (icon) => {
      const text = await display.x("convert", [`x:${icon.id}`, "-depth", "8", "txt:-"]);
      return text.split("\n").filter((line) => {
        const match = /\((\d+),(\d+),(\d+)/.exec(line);
        return match && Number(match[1]) > 180 && Number(match[2]) < 110 && Number(match[3]) < 110;
      }).length;
    };
    assert.equal(await redPixels(await trayIcon()), 0, "no red while idle");

    await recordFromPage(app, "Screen \\+ Webcam");
    await waitFor(async () => /00:0[4-9]/.test(await pageText(app.page("bubble-preview"))), { timeout: 30_000, what: "the recording" });
    await waitFor(async () => (await redPixels(await trayIcon())) > 10, { what: "the red recording badge" });

    const icon = await trayIcon();
    await display.x("xdotool", ["mousemove", "--sync", String(icon.x + 8), String(icon.y + 8), "click", "1"]);
    await waitFor(async () => {
      for (const id of await display.windowIds("mirelo-recorder-desktop", { onlyVisible: true })) {
        const info = await display.windowInfo(id);
        if (info.title !== "Kavio" && info.height > 120 && info.width > 150 && info.width < 440) return true;
      }
      return false;
    }, { what: "the tray menu after a left click" });
    await sleep(500);
    // "Start Recording" is disabled while recording: the first item reached is "Stop Recording".
    await display.x("xdotool", ["key", "Down"]);
    await sleep(300);
    await display.x("xdotool", ["key", "Return"]);
    await waitFor(async () => /saved locally/.test(await pageText(main)), { timeout: 40_000, what: "the library after the tray stop" });
    await waitFor(async () => (await redPixels(await trayIcon())) === 0, { what: "the idle icon again" });
  });

  test("the bubble shrinks in place, and hiding and showing it never leaves the screen without a control", async () => {
    const main = app.page("main");
    await recordFromPage(app, "Screen \\+ Webcam");
    await recordedTimeRuns(main);
    const bubble = app.page("bubble-preview");
    await waitFor(async () => (await windowCall(main, "bubble-preview", "isVisible")) &&
      /00:0[1-9]/.test(await pageText(bubble)) && !/Starting/.test(await pageText(bubble)),
    { timeout: 30_000, what: "the bubble floating while recording" });
    const bubbleId = await windowIdByTitle(display, "Kavio Bubble");
    const pillId = await windowIdByTitle(display, "Kavio Recording");
    const before = await display.windowInfo(bubbleId);

    // Drag the handle (top left of a bottom-right bubble) away from the screen's centre: smallest size.
    await bubble.evaluate(`document.querySelector(".bubble-hub").dispatchEvent(new MouseEvent("mouseover", { bubbles: true })); true`);
    const handle = await screenPoint(app, "bubble-preview", ".bubble-resize-handle");
    await display.x("xdotool", ["mousemove", "--sync", String(handle.x), String(handle.y)]);
    await display.x("xdotool", ["mousedown", "1"]);
    for (const step of [20, 60, 120, 200]) {
      await display.x("xdotool", ["mousemove", "--sync", String(handle.x + step), String(handle.y + step)]);
      await sleep(150);
    }
    await display.x("xdotool", ["mouseup", "1"]);
    const shrunk = await waitFor(async () => {
      const info = await display.windowInfo(bubbleId);
      return info.width === 75 ? info : null;
    }, { what: "the smallest bubble window" });
    assert.deepEqual([shrunk.x, shrunk.y], [before.x, before.y], "the window keeps its top-left corner");
    // At the smallest size the buttons, the handle and the timer still never overlap.
    const overlaps = await bubble.call(`
      const boxes = [...document.querySelectorAll(".bubble-hub-button, .bubble-resize-handle, .bubble-hub-timer")]
        .map((element) => ({ name: element.getAttribute("aria-label") || element.className, rect: element.getBoundingClientRect() }));
      const meet = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
      const found = [];
      for (let i = 0; i < boxes.length; i += 1)
        for (let k = i + 1; k < boxes.length; k += 1)
          if (meet(boxes[i].rect, boxes[k].rect)) found.push(boxes[i].name + " / " + boxes[k].name);
      return { count: boxes.length, found };`);
    assert.equal(overlaps.count, 5, "three buttons, the handle and the timer");
    assert.deepEqual(overlaps.found, []);

    // Hide and show, watching meanwhile whether each floating window is on screen.
    const swap = async (button, page, until) => {
      const watch = await display.watchOnScreen(bubbleId, pillId, until);
      const pressed = Date.now();
      await clickButton(page, button);
      const samples = await watch.samples;
      for (const sample of samples) {
        assert.ok(sample.first || sample.second, `a recording control on screen at every moment: ${JSON.stringify(samples)}`);
      }
      const last = samples.at(-1);
      assert.deepEqual([last.first, last.second], [until.first, until.second], JSON.stringify(samples));
      return last.at - pressed;
    };
    // A few rounds: a gap lasts only as long as the window manager takes to map a window.
    for (let round = 1; round <= 3; round += 1) {
      const hideMs = await swap("^Hide camera bubble", bubble, { first: false, second: true });
      const showMs = await swap("^Show camera bubble", app.page("control-pill"), { first: true, second: false });
      console.log(`bubble hide: ${hideMs} ms, show: ${showMs} ms (from the press to the swap on screen)`);
    }
    await stopAndWaitForLibrary(app);
  });
});
