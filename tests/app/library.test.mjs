// The library and the recorder page's choices as a user meets them in the
// real app: delete to the desktop's Trash and undo, rename, chapters, the
// typeface, camera and microphone choices that outlive a restart, and a large
// library whose list puts only the rows near the view in the page, scrolls to
// the oldest recording, and whose listing runs beside the host's other
// commands instead of holding them up.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, readdirSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { RunningApp, makeHome } from "./support/app.mjs";
import { makeLibrary } from "./support/library.mjs";
import { clickButton, pageText } from "./support/recorder.mjs";
import { waitForText } from "./support/page.mjs";
import { VirtualDisplay, waitFor } from "./support/x11.mjs";

function makeWebm(seconds) {
  const folder = mkdtempSync(join(tmpdir(), "kavio-fixture-"));
  const file = join(folder, "fixture.webm");
  execFileSync("ffmpeg", ["-loglevel", "error", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-t", String(seconds),
    "-c:v", "libvpx", "-b:v", "300k", "-g", "25", "-f", "webm", file]);
  return readFileSync(file);
}

const CHAPTERS = [{ id: "c1", label: "Intro", time: 1500, timestamp: "00:01" }, { id: "c2", label: "Demo", time: 4000, timestamp: "00:04" }];

describe("the library", () => {
  let display;
  let app;
  let folder;

  before(async () => {
    display = await VirtualDisplay.start({ windowManager: true });
    app = await RunningApp.start(display);
    folder = join(app.home.home, "Videos", "Mirelo");
    const webm = makeWebm(6);
    for (const [id, name, date] of [["keep", "Keep me", "2026-03-01T10:00:00.000Z"], ["demo", "Quarterly demo: v2", "2026-03-02T09:30:00.000Z"]]) {
      await app.page("main").call(`
        const bytes = Array.from(Uint8Array.from(atob(args.base64), (c) => c.charCodeAt(0)));
        return window.__KAVIO_BRIDGE__.invoke("save_recording", { folder: args.folder, id: args.id, name: args.name,
          duration: "00:06", sizeMb: "0.2", date: args.date, chapters: args.chapters, data: bytes });`,
      { base64: webm.toString("base64"), folder, id, name, date, chapters: id === "demo" ? CHAPTERS : [] });
    }
    await waitFor(async () => (await pageText(app.page("main"))).includes("Start Recording"), { what: "the recorder page" });
    await app.page("main").evaluate("location.reload(), true");
    await waitFor(async () => {
      try {
        await clickButton(app.page("main"), "^Recordings");
        return /saved locally/.test(await pageText(app.page("main")));
      } catch {
        return false;
      }
    }, { what: "the library" });
  });

  after(async () => {
    await app?.stop();
    await display?.stop();
  });

  test("text is set in the shipped IBM Plex Sans", async () => {
    const fonts = await app.page("main").call(`
      await document.fonts.ready;
      return { family: getComputedStyle(document.body).fontFamily,
               loaded: [...document.fonts].filter((font) => font.family.includes("IBM Plex Sans") && font.status === "loaded").length };`);
    assert.match(fonts.family, /^"IBM Plex Sans"/);
    assert.ok(fonts.loaded > 0, "a Plex face was loaded from the app's own files");
  });

  test("delete moves the file to the desktop's Trash, and Undo brings back file and entry as they were", async () => {
    const main = app.page("main");
    const [before] = (await app.invoke("main", "list_recordings", { folder })).filter((entry) => entry.id === "demo");
    await clickButton(main, "^Delete Quarterly demo");
    await waitFor(async () => /Moved to Trash: Quarterly demo: v2/.test(await pageText(main)), { what: "the Trash notice" });

    const trash = join(app.home.home, ".local/share/Trash");
    assert.equal(existsSync(before.file_path), false);
    assert.deepEqual(readdirSync(join(trash, "files")), [before.file_name]);
    const info = readFileSync(join(trash, "info", `${before.file_name}.trashinfo`), "utf8");
    assert.match(info, /^\[Trash Info\]\nPath=\/.*\/Videos\/Mirelo\/Quarterly%20demo-%20v2\.webm\nDeletionDate=\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\n$/);
    assert.deepEqual((await app.invoke("main", "list_recordings", { folder })).map((entry) => entry.id), ["keep"]);

    await clickButton(main, "^Undo$");
    await waitFor(async () => (await app.invoke("main", "list_recordings", { folder })).length === 2, { what: "the entry back" });
    const [after] = (await app.invoke("main", "list_recordings", { folder })).filter((entry) => entry.id === "demo");
    assert.deepEqual(after, before);
    assert.equal(existsSync(before.file_path), true);
    assert.deepEqual(readdirSync(join(trash, "files")), []);
    assert.deepEqual(readdirSync(join(trash, "info")), []);
  });

  test("rename changes the entry and the file by the naming rules, and the chapters seek the player", async () => {
    const main = app.page("main");
    await waitFor(async () => (await main.evaluate(
      `[...document.querySelectorAll("button")].some((b) => b.getAttribute("aria-label") === "Preview Quarterly demo: v2")`)),
    { what: "the restored row" });
    await clickButton(main, "^Preview Quarterly demo");
    await clickButton(main, "^Rename Quarterly demo");
    await main.call(`
      const field = document.querySelector("input[aria-label='Recording name']");
      const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set;
      setValue.call(field, "Keep me");
      field.dispatchEvent(new Event("input", { bubbles: true }));
      field.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
      return true;`);
    const renamed = await waitFor(async () => {
      const [entry] = (await app.invoke("main", "list_recordings", { folder })).filter((item) => item.id === "demo");
      return entry.name === "Keep me" ? entry : null;
    }, { what: "the renamed entry" });
    // "Keep me.webm" belongs to the other recording: never overwritten.
    assert.equal(renamed.file_name, "Keep me (1).webm");
    assert.equal(existsSync(join(folder, "Keep me (1).webm")), true);
    assert.equal(existsSync(join(folder, "Keep me.webm")), true);
    assert.deepEqual(renamed.chapters, CHAPTERS);

    await waitFor(async () => /Demo/.test(await main.evaluate(
      `document.querySelector("ol[aria-label='Chapters']")?.innerText ?? ""`)), { what: "the chapter list" });
    await main.call(`
      const video = document.querySelector(".recording-preview-player video");
      if (video.readyState < 1) await new Promise((resolve) => video.addEventListener("loadedmetadata", resolve, { once: true }));
      [...document.querySelectorAll(".chapter-list-item")].find((b) => /Demo/.test(b.textContent)).click();
      return true;`);
    const position = await waitFor(async () => {
      const time = await main.evaluate(`document.querySelector(".recording-preview-player video").currentTime`);
      return time >= 4 ? time : null;
    }, { what: "the player at the chapter" });
    assert.ok(position < 6, `at ${position}`);
    assert.equal(await main.evaluate(`document.querySelectorAll(".chapter-strip-mark").length`), 2);
  });
});

describe("camera and microphone choices", () => {
  test("are remembered across a restart, and the chosen microphone's level shows", async () => {
    const display = await VirtualDisplay.start({ windowManager: true });
    const home = makeHome();
    try {
      let app = await RunningApp.start(display, { home });
      const main = () => app.page("main");
      await waitFor(async () => (await pageText(main())).includes("Start Recording"), { what: "the recorder page" });
      await clickButton(main(), "Screen \\+ Webcam");
      // Device names appear once the microphone is open for the level meter.
      const choices = await waitFor(() => main().call(`
        const selects = [...document.querySelectorAll(".select-field")];
        const byCaption = (caption) => selects.find((field) => field.textContent.startsWith(caption))?.querySelector("select");
        const mic = byCaption("Microphone");
        const camera = byCaption("Camera");
        if (!mic || !camera) return null;
        const named = (select) => [...select.options].map((option) => option.text);
        const mics = named(mic).filter((text) => /Fake Audio Input 2/.test(text));
        return mics.length && named(camera).length > 1 ? { mics: named(mic), cameras: named(camera) } : null;`),
      { what: "named devices" });
      assert.deepEqual(choices.mics.slice(0, 2), ["Off", "System default"]);
      assert.equal(choices.cameras[0], "Automatic");

      const choose = (caption, pattern) => main().call(`
        const field = [...document.querySelectorAll(".select-field")].find((f) => f.textContent.startsWith(args.caption));
        const select = field.querySelector("select");
        const index = [...select.options].findIndex((option) => new RegExp(args.pattern).test(option.text));
        select.value = String(index);
        select.dispatchEvent(new Event("change", { bubbles: true }));
        return select.options[select.selectedIndex].text;`, { caption, pattern });
      assert.match(await choose("Microphone", "Fake Audio Input 2"), /Fake Audio Input 2/);
      const cameraName = await choose("Camera", "^(?!Automatic)");
      const level = await waitFor(() => main().evaluate(
        `document.querySelector("[role=meter][aria-label='Microphone level']")?.getAttribute("aria-valuenow") ?? null`),
      { what: "the microphone level" });
      assert.ok(Number(level) >= 0 && Number(level) <= 100);

      // Quit as the tray does, so the web engine writes its storage out.
      await main().evaluate(`setTimeout(() => window.__KAVIO_BRIDGE__.invoke("quit_app"), 50); true`);
      await app.exited;
      app = await RunningApp.start(display, { home });
      await waitFor(async () => (await pageText(main())).includes("Start Recording"), { what: "the recorder page again" });
      const shown = await waitFor(() => main().call(`
        const field = (caption) => [...document.querySelectorAll(".select-field")].find((f) => f.textContent.startsWith(caption))?.querySelector("select");
        const text = (select) => select ? select.options[select.selectedIndex].text : null;
        const mic = text(field("Microphone"));
        return mic && /Fake/.test(mic) ? { mic, camera: text(field("Camera")) } : null;`), { what: "the remembered choices" });
      assert.match(shown.mic, /Fake Audio Input 2/);
      assert.equal(shown.camera, cameraName);
      await app.stop();
    } finally {
      await display.stop();
    }
  });
});

const COUNT = 10_000;

describe("a library of ten thousand recordings", () => {
  let display;
  let app;
  let folder;
  before(async () => {
    display = await VirtualDisplay.start({ windowManager: true });
    const home = makeHome();
    folder = `${home.home}/Videos/Mirelo`;
    makeLibrary(folder, COUNT);
    app = await RunningApp.start(display, { home });
  });
  after(async () => {
    await app?.stop();
    await display?.stop();
  });

  test("the list makes only the rows near the view and scrolls to the oldest", async () => {
    const main = app.page("main");
    await waitFor(async () => (await pageText(main)).includes("Start Recording"), { what: "the recorder page" });
    await clickButton(main, "^Recordings");
    await waitForText(main, `${COUNT} saved locally`, { timeout: 60_000, what: "the library" });
    const made = await main.evaluate(`({
      rows: document.querySelectorAll(".recording-row").length,
      thumbnails: document.querySelectorAll(".recording-row-thumb video").length })`);
    assert.ok(made.rows > 0 && made.rows < 100, `${made.rows} rows in the page`);
    assert.equal(made.thumbnails, made.rows);

    await main.evaluate(`(() => { const list = document.querySelector(".library-list-scroll"); list.scrollTop = list.scrollHeight; return true; })()`);
    await waitFor(async () => (await pageText(main)).includes("Take 0\n"), { what: "the oldest recording's row" });
    await clickButton(main, "^Preview Take 0$");
    await waitFor(async () => (await main.evaluate(`document.querySelector(".recording-preview-name")?.textContent`)) === "Take 0",
      { what: "the oldest recording in the player" });
    assert.ok((await main.evaluate(`document.querySelectorAll(".recording-row").length`)) < 100);
  });

  test("other commands answer while the library is being listed", async () => {
    const order = await app.page("main").call(`
      const bridge = window.__KAVIO_BRIDGE__;
      const order = [];
      const listing = bridge.invoke("list_recordings", { folder: args.folder }).then((list) => order.push("list " + list.length));
      await bridge.invoke("get_platform").then(() => order.push("platform"));
      await listing;
      return order;`, { folder });
    assert.deepEqual(order, ["platform", `list ${COUNT}`]);
  });
});
