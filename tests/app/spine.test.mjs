// The app as a user meets it: the real executable on a real X server, its
// pages driven through their own bridge.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync, writeFileSync, mkdtempSync, readdirSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { RunningApp, makeHome } from "./support/app.mjs";
import { VirtualDisplay, sleep, waitFor } from "./support/x11.mjs";

function makeWebm(seconds) {
  const folder = mkdtempSync(join(tmpdir(), "kavio-fixture-"));
  const file = join(folder, "fixture.webm");
  execFileSync("ffmpeg", ["-loglevel", "error", "-f", "lavfi", "-i", `testsrc=size=320x240:rate=25`, "-t", String(seconds),
    "-c:v", "libvpx", "-b:v", "300k", "-g", "25", "-f", "webm", file]);
  return readFileSync(file);
}

function probe(file, bytes) {
  if (bytes) writeFileSync(file, bytes);
  const probed = JSON.parse(execFileSync("ffprobe", ["-v", "error", "-count_packets", "-show_entries",
    "format=duration:stream=codec_name,nb_read_packets", "-of", "json", file]).toString());
  return { codec: probed.streams[0].codec_name, packets: Number(probed.streams[0].nb_read_packets), duration: Number(probed.format.duration) };
}

// Saves bytes from a page through the binary path the front end uses.
const uploadInPage = `
  const bridge = window.__KAVIO_BRIDGE__;
  const bytes = Uint8Array.from(atob(args.base64), (c) => c.charCodeAt(0));
  const ticket = await bridge.invoke("begin_recording_upload", { folder: args.folder });
  const pieces = [bytes.subarray(0, 1000), bytes.subarray(1000)];
  let offset = 0;
  for (const piece of pieces) {
    const response = await fetch(ticket.endpoint + "?offset=" + offset, {
      method: "POST", headers: { "X-Kavio-Secret": ticket.secret, "Content-Type": "application/octet-stream" }, body: piece });
    if (!response.ok) throw new Error("upload refused: " + response.status + " " + await response.text());
    offset += piece.length;
  }
  return bridge.invoke("finish_recording_upload", { uploadId: ticket.upload_id, folder: args.folder, id: args.id,
    name: args.name, duration: "00:08", sizeMb: "0.3", date: args.date, chapters: [] });
`;

describe("the app spine", () => {
  let display;
  let app;
  let saveFolder;

  before(async () => {
    display = await VirtualDisplay.start({ windowManager: true });
    app = await RunningApp.start(display);
    saveFolder = join(app.home.home, "Videos", "Mirelo");
  });

  after(async () => {
    await app?.stop();
    await display?.stop();
  });

  test("creates the three windows with their titles, sizes and visibility, and never lists itself as another app", async () => {
    const ids = await display.windowIds("mirelo-recorder-desktop");
    const infos = await Promise.all(ids.map((id) => display.windowInfo(id)));
    const byTitle = new Map(infos.filter((info) => info.title.startsWith("Kavio")).map((info) => [info.title, info]));
    assert.deepEqual([...byTitle.keys()].sort(), ["Kavio", "Kavio Bubble", "Kavio Recording"]);
    const main = byTitle.get("Kavio");
    assert.equal(main.mapped, true);
    assert.deepEqual([main.width, main.height], [900, 680]);
    assert.equal(byTitle.get("Kavio Recording").mapped, false);
    assert.equal(byTitle.get("Kavio Bubble").mapped, false);

    const pill = app.page("control-pill");
    assert.deepEqual(await pill.evaluate("window.__KAVIO_BRIDGE__.currentWindow().innerSize()"), { width: 440, height: 104 });
    assert.deepEqual(await app.page("bubble-preview").evaluate("window.__KAVIO_BRIDGE__.currentWindow().innerSize()"), { width: 176, height: 176 });
    // The pill is centred on the screen when created.
    const pillPosition = await pill.evaluate("window.__KAVIO_BRIDGE__.currentWindow().outerPosition()");
    assert.equal(pillPosition.x, (1920 - 440) / 2);
  });

  test("each page knows its window and marks the floating ones", async () => {
    for (const [label, auxiliary] of [["main", null], ["control-pill", "true"], ["bubble-preview", "true"]]) {
      const page = app.page(label);
      assert.equal(await page.evaluate("window.__KAVIO_BRIDGE__.label"), label);
      const mark = await waitFor(
        async () => {
          const value = await page.evaluate("document.documentElement.getAttribute('data-aux-window')");
          return auxiliary === null || value === auxiliary ? { value } : null;
        },
        { what: `aux mark in ${label}` },
      );
      assert.equal(mark.value, auxiliary);
    }
    assert.equal(await app.page("main").evaluate("window.isSecureContext && typeof crypto.randomUUID()"), "string");
  });

  test("commands answer once with a result or an error text", async () => {
    assert.equal(await app.invoke("main", "get_platform", { extra: true }), "linux");
    const errors = await app.page("main").call(`
      const bridge = window.__KAVIO_BRIDGE__;
      const texts = [];
      const calls = [
        ["no_such_command", {}],
        ["list_recordings", {}],
        ["plugin:window|close", { label: "main" }],
        ["plugin:window|show", { label: "no-such-window" }],
        ["plugin:window|show", {}],
      ];
      for (const [name, args] of calls) {
        try { await bridge.invoke(name, args); texts.push("resolved"); } catch (error) { texts.push(String(error)); }
      }
      return texts;`);
    assert.match(errors[0], /unknown command `no_such_command`/);
    assert.match(errors[1], /`folder`.*list_recordings|list_recordings.*`folder`/);
    assert.match(errors[2], /unknown command `plugin:window\|close`/);
    assert.match(errors[3], /no window with label `no-such-window`/);
    assert.match(errors[4], /`label`/);
    assert.equal(await app.invoke("main", "get_default_save_folder"), saveFolder);
  });

  test("an event emitted in one window reaches every listening window, the sender included", async () => {
    const listen = `
      window.__received = [];
      window.__unlisten = window.__KAVIO_BRIDGE__.listen("mirelo://recording-status", (payload) => window.__received.push(payload));
      return true;`;
    for (const label of ["main", "control-pill", "bubble-preview"]) await app.page(label).call(listen);
    await sleep(200);
    await app.page("control-pill").call(`return window.__KAVIO_BRIDGE__.emit("mirelo://recording-status", { state: "recording", elapsed: 3 });`);
    for (const label of ["main", "control-pill", "bubble-preview"]) {
      const received = await waitFor(() => app.page(label).evaluate("window.__received.length ? window.__received : null"), { what: `event in ${label}` });
      assert.deepEqual(received, [{ state: "recording", elapsed: 3 }]);
    }
    // After unlisten a window gets nothing more; emitTo reaches only its target.
    await app.page("bubble-preview").call("window.__unlisten(); return true;");
    await sleep(200);
    await app.page("main").call(`return window.__KAVIO_BRIDGE__.emitTo("control-pill", "mirelo://recording-status", { n: 2 });`);
    await waitFor(() => app.page("control-pill").evaluate("window.__received.length === 2"), { what: "emitTo" });
    await sleep(300);
    assert.equal(await app.page("main").evaluate("window.__received.length"), 1);
    assert.equal(await app.page("bubble-preview").evaluate("window.__received.length"), 1);
  });

  test("saves through both paths, lists newest first, and plays and seeks a saved file", async () => {
    const webm = makeWebm(8);
    const viaJson = await app.page("main").call(`
      const bytes = Array.from(Uint8Array.from(atob(args.base64), (c) => c.charCodeAt(0)));
      return window.__KAVIO_BRIDGE__.invoke("save_recording", { folder: args.folder, id: "json-1", name: "Demo", duration: "00:08",
        sizeMb: "0.3", date: "2026-03-01T10:00:00.000Z", chapters: [{ id: "c1", label: "Intro", time: 1500, timestamp: "00:01" }], data: bytes });`,
      { base64: webm.toString("base64"), folder: saveFolder });
    assert.deepEqual(viaJson, { file_path: join(saveFolder, "Demo.webm"), file_name: "Demo.webm" });

    const viaUpload = await app.page("main").call(uploadInPage,
      { base64: webm.toString("base64"), folder: saveFolder, id: "binary-1", name: "Demo", date: "2026-03-02T10:00:00.000Z" });
    assert.deepEqual({ file_path: viaUpload.file_path, file_name: viaUpload.file_name, finalized: viaUpload.finalized },
      { file_path: join(saveFolder, "Demo (1).webm"), file_name: "Demo (1).webm", finalized: true });
    // Both paths rewrite the file at the end so it carries its duration, cues
    // and chapters: same stream, same packets, now with a duration.
    const original = probe(join(tmpdir(), "kavio-fixture-probe.webm"), webm);
    for (const saved of [viaJson.file_path, viaUpload.file_path]) {
      const probed = probe(saved);
      assert.equal(probed.codec, "vp8");
      assert.equal(probed.packets, original.packets);
      assert.ok(Math.abs(probed.duration - 8) < 0.2, `duration ${probed.duration}`);
    }
    assert.deepEqual(readdirSync(saveFolder).filter((name) => name.includes("pending")), []);

    const listed = await app.invoke("main", "list_recordings", { folder: saveFolder });
    assert.deepEqual(listed.map((entry) => entry.id), ["binary-1", "json-1"]);
    assert.deepEqual(listed[1].chapters, [{ id: "c1", label: "Intro", time: 1500, timestamp: "00:01" }]);

    const playback = await app.page("main").call(`
      const video = document.createElement("video");
      video.muted = true;
      document.body.appendChild(video);
      const once = (name) => new Promise((resolve, reject) => {
        video.addEventListener(name, resolve, { once: true });
        video.addEventListener("error", () => reject(new Error("video error " + (video.error && video.error.code))), { once: true });
      });
      video.src = window.__KAVIO_BRIDGE__.fileUrl(args.path);
      await once("loadedmetadata");
      const duration = video.duration;
      video.currentTime = 6;
      await once("seeked");
      const seekedTo = video.currentTime;
      await video.play();
      await new Promise((resolve) => setTimeout(resolve, 300));
      const played = video.currentTime;
      video.remove();
      return { duration, seekedTo, played };`, { path: viaUpload.file_path });
    assert.ok(Math.abs(playback.duration - 8) < 0.2, `duration ${playback.duration}`);
    assert.ok(Math.abs(playback.seekedTo - 6) < 0.1, `seeked to ${playback.seekedTo}`);
    assert.ok(playback.played > playback.seekedTo, "playback advanced after the seek");
  });

  test("refuses files outside the recording folders and forged uploads", async () => {
    const outside = join(app.home.home, "Private", "secret.webm");
    execFileSync("mkdir", ["-p", join(app.home.home, "Private")]);
    writeFileSync(outside, makeWebm(1));
    const results = await app.page("main").call(`
      const load = (path) => new Promise((resolve) => {
        const video = document.createElement("video");
        video.addEventListener("loadedmetadata", () => resolve("loaded"), { once: true });
        video.addEventListener("error", () => resolve("refused"), { once: true });
        video.src = window.__KAVIO_BRIDGE__.fileUrl(path);
      });
      return [await load(args.outside), await load(args.folder + "/../Private/secret.webm"), await load("/etc/passwd")];`,
      { outside, folder: saveFolder });
    assert.deepEqual(results, ["refused", "refused", "refused"]);

    const forged = await app.page("main").call(`
      const ticket = await window.__KAVIO_BRIDGE__.invoke("begin_recording_upload", { folder: args.folder });
      const post = (headers, offset) => fetch(ticket.endpoint + "?offset=" + offset, { method: "POST", headers, body: new Uint8Array([1, 2, 3]) })
        .then((response) => response.status, () => "network error");
      const statuses = [
        await post({ "X-Kavio-Secret": "wrong", "Content-Type": "application/octet-stream" }, 0),
        await post({ "X-Kavio-Secret": ticket.secret, "Content-Type": "application/octet-stream" }, 5),
      ];
      await window.__KAVIO_BRIDGE__.invoke("abort_recording_upload", { uploadId: ticket.upload_id });
      return statuses;`, { folder: saveFolder });
    assert.deepEqual(forged, [403, 409]);
  });

  test("links for a new window go to the system browser, Alt-clicks stay with the page", async () => {
    await app.page("main").call(`
      for (const [id, href, target] of [["blank", "https://example.org/blank", "_blank"], ["plain", "https://example.org/ctrl", ""],
                                         ["alt", "https://example.org/alt", "_blank"], ["file", "file:///etc/passwd", "_blank"]]) {
        const link = document.createElement("a");
        link.id = "link-" + id; link.href = href; if (target) link.target = target; link.textContent = id;
        document.body.appendChild(link);
      }
      const click = (id, init) => document.getElementById("link-" + id).dispatchEvent(new MouseEvent("click", { bubbles: true, cancelable: true, button: 0, ...init }));
      click("blank", {}); click("plain", { ctrlKey: true }); click("alt", { altKey: true }); click("file", {});
      return true;`);
    const opened = await waitFor(() => {
      const text = existsSync(app.home.openedLog) ? readFileSync(app.home.openedLog, "utf8") : "";
      return text.split("\n").filter(Boolean).length >= 2 ? text : null;
    }, { what: "the system browser" });
    await sleep(500);
    assert.deepEqual(readFileSync(app.home.openedLog, "utf8").split("\n").filter(Boolean).sort(),
      ["https://example.org/blank", "https://example.org/ctrl"]);
    assert.ok(opened);
    assert.equal(await app.page("main").evaluate("location.href"), "kavio://app/index.html");
  });

  test("a page moves, sizes, shows and hides a floating window through the window capability", async () => {
    const result = await app.page("main").call(`
      const bubble = window.__KAVIO_BRIDGE__.windowByLabel("bubble-preview");
      // Moves reach the screen asynchronously, through the window manager.
      const settled = async (want) => {
        for (let attempt = 0; attempt < 50; attempt += 1) {
          const position = await bubble.outerPosition();
          if (position.x === want.x && position.y === want.y) return position;
          await new Promise((resolve) => setTimeout(resolve, 100));
        }
        return bubble.outerPosition();
      };
      await bubble.setSize({ width: 302, height: 302, unit: "logical" });
      await bubble.setPosition({ x: 1600, y: 700 });
      await bubble.show();
      const shown = { visible: await bubble.isVisible(), size: await bubble.innerSize(), position: await settled({ x: 1600, y: 700 }),
        monitor: await bubble.currentMonitor(), scale: await bubble.scaleFactor() };
      await bubble.setPosition({ x: -32000, y: -32000 });
      const parked = await settled({ x: -32000, y: -32000 });
      await bubble.hide();
      return { shown, parked, hidden: await bubble.isVisible() };`);
    assert.equal(result.shown.visible, true);
    assert.deepEqual(result.shown.size, { width: 302, height: 302 });
    assert.deepEqual(result.shown.position, { x: 1600, y: 700 });
    assert.deepEqual(result.shown.monitor.size, { width: 1920, height: 1080 });
    assert.equal(result.shown.scale, 1);
    assert.deepEqual(result.parked, { x: -32000, y: -32000 });
    assert.equal(result.hidden, false);
  });

  test("a global hotkey pressed anywhere reaches the page that registered it", async () => {
    await app.page("main").call(`
      window.__hotkeys = 0;
      await window.__KAVIO_BRIDGE__.shortcuts.register("Alt+Shift+F9", () => { window.__hotkeys += 1; });
      return window.__KAVIO_BRIDGE__.shortcuts.isRegistered("Alt+Shift+F9");`);
    await display.x("xdotool", ["key", "alt+shift+F9"]);
    await waitFor(() => app.page("main").evaluate("window.__hotkeys === 1"), { what: "the hotkey" });
    const refused = await app.page("main").call(`
      try { await window.__KAVIO_BRIDGE__.shortcuts.register("Hyper+F9", () => {}); return "registered"; }
      catch (error) { return String(error); }`);
    assert.match(refused, /unknown modifier/);
    await app.page("main").call(`await window.__KAVIO_BRIDGE__.shortcuts.unregisterAll(); return true;`);
    await display.x("xdotool", ["key", "alt+shift+F9"]);
    await sleep(300);
    assert.equal(await app.page("main").evaluate("window.__hotkeys"), 1);
  });

  test("local storage is shared between the windows", async () => {
    await app.page("main").call(`localStorage.setItem("kavio-test-shared", "from-main"); return true;`);
    assert.equal(await app.page("bubble-preview").evaluate(`localStorage.getItem("kavio-test-shared")`), "from-main");
  });
});

describe("the app's lifetime", () => {
  test("closing the main window keeps the app running, state survives a restart, quit_app exits with 0", async () => {
    const display = await VirtualDisplay.start({ windowManager: true });
    const home = makeHome();
    try {
      let app = await RunningApp.start(display, { home });
      await app.page("main").call(`
        localStorage.setItem("kavio-test-persist", "kept");
        await new Promise((resolve, reject) => {
          const open = indexedDB.open("kavio-test-db", 1);
          open.onupgradeneeded = () => open.result.createObjectStore("items");
          open.onsuccess = () => { const tx = open.result.transaction("items", "readwrite"); tx.objectStore("items").put("stored", "k"); tx.oncomplete = resolve; tx.onerror = reject; };
          open.onerror = reject;
        });
        return true;`);

      const [mainId] = (await display.windowIds("mirelo-recorder-desktop", { onlyVisible: true }));
      await display.x("xdotool", ["windowactivate", "--sync", mainId]);
      await display.x("xdotool", ["key", "--clearmodifiers", "alt+F4"]);
      await waitFor(async () => (await display.windowIds("mirelo-recorder-desktop", { onlyVisible: true })).length === 0, { what: "main to close" });
      await sleep(300);
      assert.equal(app.child.exitCode, null, "the process keeps running");
      assert.equal(await app.invoke("control-pill", "get_platform"), "linux");

      // The process may be gone before the answer crosses the debugging connection.
      await app.page("control-pill").evaluate(
        `setTimeout(() => window.__KAVIO_BRIDGE__.invoke("quit_app").then((answer) => console.log("quit answered", answer)), 50); true`);
      const exit = await app.exited;
      assert.deepEqual(exit, { code: 0, signal: null });

      app = await RunningApp.start(display, { home });
      try {
        assert.equal(await app.page("main").evaluate(`localStorage.getItem("kavio-test-persist")`), "kept");
        const stored = await app.page("control-pill").call(`
          return await new Promise((resolve, reject) => {
            const open = indexedDB.open("kavio-test-db", 1);
            open.onsuccess = () => { const request = open.result.transaction("items").objectStore("items").get("k"); request.onsuccess = () => resolve(request.result); request.onerror = reject; };
            open.onerror = reject;
          });`);
        assert.equal(stored, "stored");
      } finally {
        await app.stop();
      }
    } finally {
      await display.stop();
    }
  });
});
