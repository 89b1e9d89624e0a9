// Screen recordings made by the host itself, driven through the page as a
// person would: the saved files are checked with ffprobe and ffmpeg.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, statSync } from "node:fs";
import { RunningApp, makeHome } from "./support/app.mjs";
import { clickButton, pageText } from "./support/page.mjs";
import { decodeErrors, frameAt, levels, probe, soundOf, videoFrameTimes } from "./support/media.mjs";
import { PulseServer } from "./support/pulse.mjs";
import { VirtualDisplay, sleep, waitFor } from "./support/x11.mjs";

// Picks the option labelled `label` in the recorder page's drop-down that offers it.
async function choose(page, label) {
  const chosen = await page.call(`
    const select = [...document.querySelectorAll("select")].find((s) => [...s.options].some((o) => o.text === args.label));
    if (!select) return false;
    const option = [...select.options].find((o) => o.text === args.label);
    Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, "value").set.call(select, option.value);
    select.dispatchEvent(new Event("change", { bubbles: true }));
    return true;`, { label });
  assert.ok(chosen, `a drop-down offering ${label}`);
}

async function backToRecorder(main) {
  await waitFor(async () => main.call(`
    const button = [...document.querySelectorAll("button")].find((b) => /^\\s*(New recording|Record)\\s*$/i.test(b.textContent));
    if (button) button.click();
    return (document.body.innerText || "").includes("Start Recording");`), { what: "the recorder page" });
}

// Past the countdown and `seconds` into the recording, by the status the
// main window publishes to the floating windows.
async function waitRecording(app, seconds = 1) {
  const main = app.page("main");
  await main.evaluate(`window.__kavioStatus || (window.__kavioStatus = {}, window.__KAVIO_BRIDGE__.listen(
    "mirelo://recording-status", (status) => Object.assign(window.__kavioStatus, status)), true)`);
  await waitFor(async () => main.call(`
    const status = window.__kavioStatus;
    const elapsed = (status.elapsed || "0").split(":").reduce((total, part) => total * 60 + Number(part), 0);
    return status.mode === "recording" && status.showControls && elapsed >= args.seconds;`, { seconds }),
  { timeout: 40_000, what: "the recording to run" });
}

async function stopAndFind(app, known) {
  const main = app.page("main");
  await app.invoke("main", "get_platform");
  await main.call(`window.__KAVIO_BRIDGE__.emit("mirelo://recording-action", { action: "finish" }); return true;`);
  await waitFor(async () => /saved locally/.test(await pageText(main)), { timeout: 40_000, what: "the library" });
  const listed = await app.invoke("main", "list_recordings", { folder: `${app.home.home}/Videos/Mirelo` });
  const entry = listed.find((candidate) => !known.has(candidate.id));
  assert.ok(entry, "a new recording in the library");
  known.add(entry.id);
  return entry;
}

const seconds = (text) => text.split(":").reduce((total, part) => total * 60 + Number(part), 0);
const difference = (a, b) => Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]);

describe("recordings made by the host", () => {
  let display;
  let pulse;
  let app;
  const known = new Set();

  before(async () => {
    pulse = await PulseServer.start();
    display = await VirtualDisplay.start({ windowManager: true, compositor: true });
    display.spawnHelper("xmessage", ["-name", "kavio-test-target", "-title", "Notes — recording target",
      "-geometry", "800x600+300+200", "record me"]);
    app = await RunningApp.start(display, { env: pulse.env });
    await waitFor(async () => (await pageText(app.page("main"))).includes("Start Recording"), { what: "the recorder page" });
  });

  after(async () => {
    await app?.stop();
    await display?.stop();
    await pulse?.stop();
  });

  test("Screen Only: 30 frames a second, the recorded duration, no gap after a pause, the chapter", async () => {
    const main = app.page("main");
    await clickButton(main, "^\\s*Start Recording");
    await waitRecording(app, 2);
    await main.call(`window.__KAVIO_BRIDGE__.emit("mirelo://recording-action", { action: "toggle-pause" }); return true;`);
    await waitFor(async () => /Paused/.test(await pageText(app.page("control-pill"))), { what: "the pause" });
    await sleep(3000);
    await main.call(`window.__KAVIO_BRIDGE__.emit("mirelo://recording-action", { action: "toggle-pause" }); return true;`);
    await sleep(1500);
    await display.x("xdotool", ["key", "ctrl+shift+m"]);
    await sleep(1500);
    const entry = await stopAndFind(app, known);

    const info = await probe(entry.file_path);
    const video = info.streams.find((stream) => stream.codec_type === "video");
    assert.equal(video.codec_name, "vp8");
    assert.equal(video.r_frame_rate, "30/1");
    assert.deepEqual([video.width, video.height], [1920, 1080]);
    assert.equal(video.tags?.alpha_mode, undefined, "opaque video");
    const duration = Number(info.format.duration);
    assert.ok(Math.abs(duration - seconds(entry.duration)) < 1.5, `file ${duration} s, entry ${entry.duration}`);
    assert.ok(duration < 9, `the 3 s pause is not in the file (${duration} s)`);
    const times = await videoFrameTimes(entry.file_path);
    const gaps = times.slice(1).map((time, index) => time - times[index]);
    assert.ok(Math.max(...gaps) < 1, `no gap: the longest is ${Math.max(...gaps)} s`);
    assert.ok(times.every((time) => Math.abs(time * 30 - Math.round(time * 30)) < 0.05), "every frame on a 1/30 s slot");
    assert.equal(info.chapters.length, 1);
    assert.equal(info.chapters[0].tags.title, "Chapter 1");
    assert.equal(entry.chapters[0].label, "Chapter 1");
    assert.equal(await decodeErrors(entry.file_path), "");
  });

  test("Screen + Webcam: the floating bubble is the screen's; hidden, the bubble is painted in its corner", async () => {
    const main = app.page("main");
    await backToRecorder(main);
    await clickButton(main, "Screen \\+ Webcam");
    await clickButton(main, "^\\s*Start Recording");
    await waitRecording(app, 1);
    const bubble = app.page("bubble-preview");
    const floating = await main.call(`
      const bubble = window.__KAVIO_BRIDGE__.windowByLabel("bubble-preview");
      return { position: await bubble.outerPosition(), size: await bubble.innerSize() };`);
    await sleep(1500);
    const hiddenAt = Date.now();
    await clickButton(bubble, "^Hide camera bubble");
    await waitFor(async () => !(await main.evaluate("window.__KAVIO_BRIDGE__.windowByLabel('bubble-preview').isVisible()")),
      { what: "the floating bubble hidden" });
    await sleep(3000);
    const entry = await stopAndFind(app, known);
    const hiddenFor = (Date.now() - hiddenAt) / 1000;
    const duration = Number((await probe(entry.file_path)).format.duration);

    // 1920 × 1080, bottom-right, 0.28: the painted bubble is a circle of 302
    // px at (1580, 740). (1731, 760) lies inside it but above the floating
    // window; (1400, 891) is the desktop beside both.
    const insidePaintedOnly = [1731, 760];
    assert.ok(floating.position.y > insidePaintedOnly[1], `the floating window is lower: ${JSON.stringify(floating)}`);
    const centreOfFloating = [floating.position.x + floating.size.width / 2, floating.position.y + floating.size.height / 2]
      .map(Math.round);
    const before = await frameAt(entry.file_path, 0.8);
    const desktop = before.pixel(1400, 891);
    assert.ok(difference(before.pixel(...centreOfFloating), desktop) > 60, "the floating bubble is on the screen");
    assert.ok(difference(before.pixel(...insidePaintedOnly), desktop) < 20, "nothing painted while it floats");
    const painted = await frameAt(entry.file_path, Math.max(0, duration - Math.min(2, hiddenFor / 2)));
    assert.ok(difference(painted.pixel(...insidePaintedOnly), painted.pixel(1400, 891)) > 60,
      `the painted bubble ${painted.pixel(...insidePaintedOnly)} over the desktop ${painted.pixel(1400, 891)}`);
  });

  test("a window: the bubble is painted in while the floating one floats beside it", async () => {
    const main = app.page("main");
    await backToRecorder(main);
    await choose(main, "Window");
    await waitFor(async () => /recording target/.test(await pageText(main)), { what: "the window's tile" });
    await clickButton(main, "recording target");
    await clickButton(main, "^\\s*Start Recording");
    await waitRecording(app, 2);
    assert.equal(await main.evaluate("window.__KAVIO_BRIDGE__.windowByLabel('bubble-preview').isVisible()"), true,
      "the floating bubble floats on the screen, outside the recorded window");
    await sleep(1500);
    const entry = await stopAndFind(app, known);
    const info = await probe(entry.file_path);
    const video = info.streams.find((stream) => stream.codec_type === "video");
    assert.deepEqual([video.width, video.height], [800, 600]);
    // 800 × 600, bottom-right, 0.28: side 168, margin 24, centre (692, 492).
    const frame = await frameAt(entry.file_path, Number(info.format.duration) - 1);
    const [r, g, b] = frame.pixel(692, 492);
    const background = frame.pixel(100, 100);
    assert.ok(difference([r, g, b], background) > 90, `bubble ${[r, g, b]} over the window's ${background}`);
    await backToRecorder(main);
    await choose(main, "Full screen");
  });

  test("Screen + Audio: the tone played into the output is in the file", async () => {
    const main = app.page("main");
    await backToRecorder(main);
    await clickButton(main, "Screen \\+ Audio");
    await clickButton(main, "^\\s*Start Recording");
    await waitRecording(app, 1);
    await sleep(1000);
    await pulse.playTone({ seconds: 1.5 });
    await sleep(1000);
    const entry = await stopAndFind(app, known);
    const audio = (await probe(entry.file_path)).streams.find((stream) => stream.codec_type === "audio");
    assert.equal(audio.codec_name, "opus");
    const loud = levels(await soundOf(entry.file_path)).filter((level) => level > 0.1);
    // 1.5 s of tone in 50 ms windows: about 30 of them.
    assert.ok(loud.length >= 20 && loud.length <= 40, `${loud.length} loud windows`);
    await backToRecorder(main);
    await clickButton(main, "Screen Only");
  });
});

describe("a recording without a sound server", () => {
  test("is saved without sound and says why", async () => {
    const display = await VirtualDisplay.start({ windowManager: true });
    const app = await RunningApp.start(display, { env: { PULSE_SERVER: "unix:/nonexistent/kavio-no-server" } });
    try {
      const main = app.page("main");
      await waitFor(async () => (await pageText(main)).includes("Start Recording"), { what: "the recorder page" });
      await clickButton(main, "^\\s*Start Recording");
      await waitRecording(app, 1);
      const entry = await stopAndFind(app, new Set());
      const info = await probe(entry.file_path);
      assert.deepEqual(info.streams.map((stream) => stream.codec_type), ["video"]);
      assert.match(await pageText(main), /No sound server is running, so this recording has no sound\./);
    } finally {
      await app.stop();
      await display.stop();
    }
  });
});

describe("a recording killed mid-way", () => {
  test("is recovered at the next start under its own name with all but its last second, decoding cleanly", async () => {
    const pulse = await PulseServer.start();
    const display = await VirtualDisplay.start({ windowManager: true });
    const home = makeHome();
    try {
      let app = await RunningApp.start(display, { home, env: pulse.env });
      await waitFor(async () => (await pageText(app.page("main"))).includes("Start Recording"), { what: "the recorder page" });
      await clickButton(app.page("main"), "^\\s*Start Recording");
      await waitRecording(app, 1);
      const folder = `${home.home}/Videos/Mirelo`;
      // The recording's bytes; its details and the disk reserve lie beside them.
      const pending = () =>
        readdirSync(folder).filter((name) => name.startsWith(".mirelo-pending") && name.endsWith(".webm"));
      assert.equal(pending().length, 1);
      await sleep(10_000);
      app.child.kill("SIGKILL");
      await app.exited;
      assert.ok(statSync(`${folder}/${pending()[0]}`).size > 10_000);

      app = await RunningApp.start(display, { home, env: pulse.env });
      try {
        const listed = await app.invoke("main", "list_recordings", { folder });
        assert.equal(listed.length, 1);
        assert.match(listed[0].name, /^Recording /, "the name the recording was given as it started");
        const duration = Number((await probe(listed[0].file_path)).format.duration);
        assert.ok(duration >= 9, `recovered ${duration} s of about 10`);
        assert.equal(await decodeErrors(listed[0].file_path), "");
      } finally {
        await app.stop();
      }
    } finally {
      await display.stop();
      await pulse.stop();
    }
  });
});
