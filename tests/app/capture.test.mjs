// Native capture as the recorder page uses it: targets with thumbnails, then
// frames arriving in the main window's page as events.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { RunningApp } from "./support/app.mjs";
import { VirtualDisplay, waitFor, sleep } from "./support/x11.mjs";

describe("native capture in the app", () => {
  let display;
  let app;

  before(async () => {
    display = await VirtualDisplay.start({ width: 1920, height: 1080, windowManager: true });
    display.spawnHelper("xmessage", ["-name", "kavio-test-target", "-title", "Notes — capture target", "capture me"]);
    app = await RunningApp.start(display);
  });

  after(async () => {
    await app?.stop();
    await display?.stop();
  });

  test("lists the screen and other applications' windows with thumbnails, never the app itself", async () => {
    const screens = await app.invoke("main", "list_capture_sources", { kind: "screen" });
    assert.equal(screens.length, 1);
    assert.match(screens[0].id, /^display:\d+$/);
    assert.equal(screens[0].kind, "display");
    assert.match(screens[0].thumbnail, /^data:image\/jpeg;base64,/);

    const windows = await waitFor(async () => {
      const listed = await app.invoke("main", "list_capture_sources", { kind: "window" });
      return listed.some((source) => source.name.includes("capture target")) ? listed : null;
    }, { what: "the test window in the listing" });
    assert.ok(windows.every((source) => source.kind === "window" && source.id.startsWith("window:")));
    assert.ok(windows.every((source) => !/mirelo|kavio/i.test(source.name)), JSON.stringify(windows.map((s) => s.name)));

    const refused = await app.page("main").call(`
      try { await window.__KAVIO_BRIDGE__.invoke("list_capture_sources", { kind: "Screen" }); return "resolved"; }
      catch (error) { return String(error); }`);
    assert.equal(refused, "unknownCaptureKind");
  });

  test("streams frames of the chosen monitor to the listening page until stopped", async () => {
    const [screen] = await app.invoke("main", "list_capture_sources", { kind: "screen" });
    await app.page("main").call(`
      window.__frames = [];
      window.__stopFrames = window.__KAVIO_BRIDGE__.listen("mirelo://capture-frame", (frame) => {
        window.__frames.push({ width: frame.width, height: frame.height, keys: Object.keys(frame).join(","), jpeg: frame.jpeg_base64.slice(0, 4) });
      });
      return true;`);
    await sleep(200);
    // Starting twice leaves one worker; frames keep the source's size.
    assert.equal(await app.invoke("main", "start_native_capture", { sourceId: screen.id }), null);
    assert.equal(await app.invoke("main", "start_native_capture", { sourceId: screen.id }), null);
    const frames = await waitFor(() => app.page("main").evaluate("window.__frames.length >= 5 ? window.__frames : null"), { what: "frames" });
    assert.deepEqual(frames[0], { width: 1920, height: 1080, keys: "jpeg_base64,width,height", jpeg: "/9j/" });

    assert.equal(await app.invoke("main", "stop_native_capture"), null);
    await sleep(300);
    const afterStop = await app.page("main").evaluate("window.__frames.length");
    await sleep(700);
    assert.equal(await app.page("main").evaluate("window.__frames.length"), afterStop, "no frames after the stop has settled");
    assert.equal(await app.invoke("main", "stop_native_capture"), null);
    await app.page("main").call("window.__stopFrames(); return true;");
  });

  test("a page too busy to keep up gets the newest frames, not a queue of old ones", async () => {
    const [screen] = await app.invoke("main", "list_capture_sources", { kind: "screen" });
    await app.page("main").call(`
      window.__frames = 0;
      window.__stopFrames = window.__KAVIO_BRIDGE__.listen("mirelo://capture-frame", () => {
        window.__frames += 1;
        const until = performance.now() + 250; // far slower than the capture's 30 frames a second
        while (performance.now() < until) {}
      });
      return true;`);
    assert.equal(await app.invoke("main", "start_native_capture", { sourceId: screen.id }), null);
    await waitFor(() => app.page("main").evaluate("window.__frames >= 8"), { what: "frames to the slow page" });
    // Counted from the moment the page asks for the stop: frames queued in the
    // page would all still run, each taking its quarter second.
    const late = await app.page("main").call(`
      const atStop = window.__frames;
      await window.__KAVIO_BRIDGE__.invoke("stop_native_capture");
      await new Promise((resolve) => setTimeout(resolve, 2000));
      window.__stopFrames();
      return window.__frames - atStop;`);
    // Two frames on their way plus the newest one waiting at the host, at most.
    assert.ok(late <= 3, `${late} frames arrived after the capture stopped`);
  });

  test("a source that names nothing gives a running worker and no frames", async () => {
    await app.page("main").call(`
      window.__frames = [];
      window.__stopFrames = window.__KAVIO_BRIDGE__.listen("mirelo://capture-frame", () => window.__frames.push(1));
      return true;`);
    for (const sourceId of ["window:0", "nothing", "window:abc"]) {
      assert.equal(await app.invoke("main", "start_native_capture", { sourceId }), null);
    }
    await sleep(800);
    assert.equal(await app.page("main").evaluate("window.__frames.length"), 0);
    assert.equal(await app.invoke("main", "stop_native_capture"), null);
    await app.page("main").call("window.__stopFrames(); return true;");
  });
});
