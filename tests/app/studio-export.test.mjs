// The Studio's export in the real app, rendered by the host: from "Export
// Video" to the library with the dialog's progress and a cancel on the way,
// and a frame of the host's file against the page's own canvas drawing of it.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { makeHome, repoRoot } from "./support/app.mjs";
import { clickButton, makeWebm, keepOnlyTheStart, openInStudio, pageText, startWithRecording } from "./support/studio.mjs";
import { VirtualDisplay, waitFor } from "./support/x11.mjs";

const dialog = `document.querySelector('[role="dialog"]')`;

const progressNow = (page) =>
  page.evaluate(`Number(document.querySelector('[role="progressbar"]')?.getAttribute("aria-valuenow") ?? -1)`);

async function startExport(editor, preset) {
  await clickButton(editor, "^Export Video$");
  await waitFor(async () => (await pageText(editor)).includes("Export edited video"), { what: "the export dialog" });
  if (preset) {
    await editor.call(`[...document.querySelectorAll('input[type="radio"]')].find((r) => r.value === args.preset).click(); return true;`,
      { preset });
  }
  await clickButton(editor, "^Start export$", dialog);
}

function probeSeconds(file) {
  const probed = JSON.parse(execFileSync("ffprobe", ["-v", "error", "-show_entries", "format=duration:stream=codec_type",
    "-of", "json", file]).toString());
  return { duration: Number(probed.format.duration), streams: probed.streams.map((s) => s.codec_type).sort() };
}

// The page's module that stores a project and draws its frames, built from the app's own sources.
function pageFrameScript() {
  return execFileSync(join(repoRoot, "web/node_modules/.bin/esbuild"), [
    join(repoRoot, "tests/app/support/export-frame-page.ts"), "--bundle", "--format=iife", "--target=chrome102",
    "--log-level=warning"]).toString();
}

// Decoded frame `index` of a video as packed RGB, by the matrix the file declares.
function frameRgb(file, index, width, height) {
  return execFileSync("ffmpeg", ["-v", "error", "-i", file, "-vf", `select=eq(n\\,${index}),scale=${width}:${height}:out_range=pc`,
    "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"], { maxBuffer: 64 * 1024 * 1024 });
}

// Saves both frames as pictures to look at when they differ.
function keepFrames(pageRgb, hostRgb) {
  const folder = mkdtempSync(join(tmpdir(), "kavio-export-frames-"));
  for (const [name, rgb] of [["page", pageRgb], ["host", hostRgb]]) {
    execFileSync("ffmpeg", ["-v", "error", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", "1920x1080", "-i", "-",
      join(folder, `${name}.png`)], { input: rgb });
  }
  return folder;
}

function psnr(a, b) {
  assert.equal(a.length, b.length);
  let sum = 0;
  for (let at = 0; at < a.length; at += 1) sum += (a[at] - b[at]) ** 2;
  const mse = sum / a.length;
  return mse === 0 ? Infinity : 10 * Math.log10((255 * 255) / mse);
}

describe("the Studio's export, rendered by the host", () => {
  test("goes from Export Video to the library with progress and a cancel, the original untouched", async () => {
    const display = await VirtualDisplay.start({ windowManager: true });
    const home = makeHome();
    const folder = join(home.home, "Videos", "Mirelo");
    const app = await startWithRecording(display, home, folder, { webm: makeWebm(20, { sound: true }), duration: "00:20" });
    try {
      await openInStudio(app);
      const editor = app.page("main");
      const [original] = await app.invoke("main", "list_recordings", { folder });
      const originalBytes = readFileSync(original.file_path);
      const filesBefore = readdirSync(folder).sort();

      // The whole recording at 1080p takes a while: stop it midway.
      await startExport(editor);
      const midway = await waitFor(async () => {
        const now = await progressNow(editor);
        return now >= 1 && now < 100 ? now : null;
      }, { timeout: 60_000, interval: 50, what: "progress under way" });
      assert.ok(midway >= 1);
      assert.match(await pageText(editor), /Rendering your edit…/);
      await clickButton(editor, "^Cancel export$", dialog);
      await waitFor(() => editor.evaluate(`!!document.querySelector('[role="dialog"] form')`), { what: "the form back" });
      assert.equal(await editor.evaluate(`document.querySelector('[role="dialog"] [role="alert"]')`), null);
      assert.deepEqual(readdirSync(folder).sort(), filesBefore, "a cancelled export leaves no file");
      assert.equal((await app.invoke("main", "list_recordings", { folder })).length, 1);
      await clickButton(editor, "^Cancel$", dialog);

      // Keep 0-3 s: cut at 3 s and delete the rest; export at 720p.
      await keepOnlyTheStart(editor, 3);

      await startExport(editor, "720p");
      await waitFor(async () => (await pageText(editor)).includes("Product demo (Edited)") &&
        !(await editor.evaluate(`!!${dialog}`)), { timeout: 120_000, what: "the export in the library" });
      assert.match(await editor.evaluate(`document.querySelector(".recording-preview-name")?.textContent ?? ""`), /^Product demo \(Edited\)$/);

      const listed = await app.invoke("main", "list_recordings", { folder });
      assert.equal(listed.length, 2);
      const exported = listed.find((entry) => entry.name === "Product demo (Edited)");
      assert.equal(exported.duration, "00:03");
      assert.deepEqual(exported.chapters, [{ id: "c1", label: "Intro", time: 1000, timestamp: "00:01" }]);
      const probed = probeSeconds(exported.file_path);
      assert.ok(Math.abs(probed.duration - 3) < 0.1, `exported duration ${probed.duration}`);
      assert.deepEqual(probed.streams, ["audio", "video"]);
      assert.deepEqual(readFileSync(original.file_path), originalBytes, "the original is never written");
      assert.deepEqual(readdirSync(folder).sort(), [...filesBefore, exported.file_name].sort(), "nothing else is left behind");
    } finally {
      await app.stop();
      await display.stop();
    }
  });

  test("draws a frame like the page's own canvas does (crop, rotation, solid background, Mono, every layer kind)", async () => {
    const display = await VirtualDisplay.start({ windowManager: true });
    const home = makeHome();
    const folder = join(home.home, "Videos", "Mirelo");
    const app = await startWithRecording(display, home, folder, { webm: makeWebm(4, { size: "1280x720", codec: "libvpx-vp9" }), duration: "00:04" });
    try {
      const main = app.page("main");
      const logo = join(mkdtempSync(join(tmpdir(), "kavio-logo-")), "logo.png");
      execFileSync("ffmpeg", ["-v", "error", "-f", "lavfi", "-i", "testsrc2=size=240x160", "-frames:v", "1", logo]);
      await main.evaluate(pageFrameScript());
      await main.call(`await window.kavioExportFrame.storeProject("take-1", 4, args.png); return true;`,
        { png: readFileSync(logo).toString("base64") });

      await openInStudio(app);
      await startExport(main);
      await waitFor(async () => (await pageText(main)).includes("Product demo (Edited)") && !(await main.evaluate(`!!${dialog}`)),
        { timeout: 120_000, what: "the export in the library" });
      const listed = await app.invoke("main", "list_recordings", { folder });
      const exported = listed.find((entry) => entry.name === "Product demo (Edited)");
      const source = listed.find((entry) => entry.name === "Product demo");

      // Output frame 45 of 30 a second is source time 1.5 s (no cuts, speed 1).
      const pageRgb = Buffer.from(await main.call(
        `return window.kavioExportFrame.drawStoredFrame("take-1", window.__KAVIO_BRIDGE__.fileUrl(args.path), 1.5, "1080p");`,
        { path: source.file_path }), "base64");
      const hostRgb = frameRgb(exported.file_path, 45, 1920, 1080);
      const quality = psnr(pageRgb, hostRgb);
      assert.ok(quality >= 30, `PSNR ${quality.toFixed(1)} dB; the two frames: ${quality < 30 ? keepFrames(pageRgb, hostRgb) : ""}`);
    } finally {
      await app.stop();
      await display.stop();
    }
  });
});
