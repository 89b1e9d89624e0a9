// A recording in the library and the Studio opened on it, as a user gets there:
// the fixture is saved through the host's binary upload path, the library is
// listed again, and "Open in Studio" is pressed.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { RunningApp } from "./app.mjs";
import { clickButton } from "./page.mjs";
import { waitFor } from "./x11.mjs";

// A test picture, and with `sound` a 440 Hz tone, as the app's own recordings
// are made: VP9 (or VP8) with Opus in WebM.
export function makeWebm(seconds, { sound = false, size = "640x360", codec = "libvpx" } = {}) {
  const file = join(mkdtempSync(join(tmpdir(), "kavio-fixture-")), "fixture.webm");
  const audioInput = sound ? ["-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000"] : [];
  const audioCodec = sound ? ["-c:a", "libopus", "-b:a", "64k"] : [];
  execFileSync("ffmpeg", ["-loglevel", "error", "-f", "lavfi", "-i", `testsrc=size=${size}:rate=25`, ...audioInput,
    "-t", String(seconds), "-c:v", codec, "-b:v", "300k", "-g", "25", ...audioCodec, "-f", "webm", file]);
  return readFileSync(file);
}

const saveInPage = `
  const bridge = window.__KAVIO_BRIDGE__;
  const bytes = Uint8Array.from(atob(args.base64), (c) => c.charCodeAt(0));
  const ticket = await bridge.invoke("begin_recording_upload", { folder: args.folder });
  const response = await fetch(ticket.endpoint + "?offset=0", { method: "POST",
    headers: { "X-Kavio-Secret": ticket.secret, "Content-Type": "application/octet-stream" }, body: bytes });
  if (!response.ok) throw new Error("upload refused: " + response.status);
  return bridge.invoke("finish_recording_upload", { uploadId: ticket.upload_id, folder: args.folder, id: "take-1",
    name: args.name, duration: args.duration, sizeMb: "0.3", date: new Date().toISOString(),
    chapters: [{ id: "c1", label: "Intro", time: 1000, timestamp: "00:01" }] });`;

export const pageText = (page) => page.evaluate("document.body.innerText");

export { clickButton };

export const RECORDING_NAME = "Product demo";

export const toolRail = `document.querySelector('[aria-label="Studio tools"]')`;

/** A fresh app on `home` whose library holds one recording, "Product demo" made of 6 s of picture unless told. */
export async function startWithRecording(display, home, folder, { webm = makeWebm(6), duration = "00:06", name = RECORDING_NAME } = {}) {
  const app = await RunningApp.start(display, { home });
  const main = app.page("main");
  await waitFor(async () => (await pageText(main)).includes("Start Recording"), { what: "the recorder page" });
  await main.call(saveInPage, { base64: webm.toString("base64"), folder, duration, name });
  // The library lists what the host's index holds when the page starts.
  await main.call("location.reload(); return true;").catch(() => {});
  await app.connect();
  return app;
}

export async function openInStudio(app, name = RECORDING_NAME) {
  const main = app.page("main");
  await waitFor(async () => (await pageText(main)).includes("Start Recording"), { what: "the recorder page" });
  await clickButton(main, "^Recordings");
  await waitFor(async () => (await pageText(main)).includes(name), { what: "the recording in the library" });
  await clickButton(main, "^Open in Studio$");
  await waitFor(() => main.evaluate(`!!${toolRail}`), { what: "the editor" });
}

/** Sets a range input by its label the way a drag does: a new value, then its input and change events. */
export async function setSlider(page, label, value) {
  await page.call(`
    const slider = document.querySelector('input[aria-label="' + args.label + '"]');
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(slider, String(args.value));
    slider.dispatchEvent(new Event("input", { bubbles: true }));
    slider.dispatchEvent(new Event("change", { bubbles: true }));
    return true;`, { label, value });
}

/** Keeps only the first `seconds` of the edit: a split there, then the second section deleted. */
export async function keepOnlyTheStart(editor, seconds) {
  await setSlider(editor, "Seek playback", seconds);
  const clock = `00:${String(seconds).padStart(2, "0")} /`;
  await waitFor(async () => (await pageText(editor)).includes(clock), { what: `the playhead at ${seconds} s` });
  await clickButton(editor, "^Split$");
  await waitFor(() => editor.evaluate(`document.querySelectorAll("[data-segment-block]").length === 2`), { what: "two sections" });
  await clickButton(editor, `^2\\. ${RECORDING_NAME}$`);
  await clickButton(editor, "^Delete section$");
  await waitFor(() => editor.evaluate(`document.querySelectorAll("[data-segment-block]").length === 1`), { what: "one section left" });
}
