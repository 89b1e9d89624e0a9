// Records for real in Debian's Chromium (fake camera and microphone, the screen
// picker auto-accepted) through the recorder's own modules, with a Node server
// playing the host, and checks every saved file with ffprobe.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { mkdtemp, readdir, readFile, rm, stat } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { launchChromium } from "./support/browser.mjs";
import { probeRecording } from "./support/ffprobe.mjs";
import { buildHarness } from "./support/harnessBuild.mjs";
import { BRIDGE_SCRIPT, startHostServer } from "./support/hostServer.mjs";

// Long enough that a busy two-core machine has encoded well past the first chunk.
const RECORD_MS = 4_000;

let siteDir;
let saveFolder;
let host;
let browser;
let page;

before(async () => {
  siteDir = await buildHarness();
  saveFolder = await mkdtemp(path.join(tmpdir(), "kavio-recordings-"));
  host = await startHostServer({ siteDir, saveFolder });
  browser = await launchChromium();
  page = await browser.newPage();
  page.on("console", (message) => {
    if (message.type() === "error" || message.type() === "warning") console.log(`page ${message.type()}: ${message.text()}`);
  });
  await page.addInitScript(BRIDGE_SCRIPT);
  await page.goto(`${host.origin}/?folder=${encodeURIComponent(saveFolder)}`);
});

after(async () => {
  await browser?.close();
  await host?.close();
  await rm(siteDir, { recursive: true, force: true });
  await rm(saveFolder, { recursive: true, force: true });
});

async function record(scenario) {
  const result = await page.evaluate((s) => window.kavioHarness.record(s), { recordMs: RECORD_MS, ...scenario });
  assert.equal(result.error, null, `the recording ended with ${result.error}`);
  assert.ok(result.saved, "the recording was saved");
  return result;
}

/** The checks every saved recording must pass; returns ffprobe's report. */
async function assertValidRecording(result, { audioStreams }) {
  const { saved } = result;
  assert.equal(path.dirname(saved.filePath), saveFolder);
  const upload = host.finished.find((entry) => entry.id === saved.id);
  assert.ok(upload, "the host finished the upload of this recording");
  // Streamed chunk by chunk while recording, not sent in one piece at the end.
  assert.ok(upload.slices >= 3, `expected one slice per second or so, got ${upload.slices}`);
  assert.equal((await stat(saved.filePath)).size, upload.bytes);
  assert.equal(saved.sizeMB, (upload.bytes / 1_048_576).toFixed(1));
  assert.equal(saved.duration, "00:04");

  const index = JSON.parse(await readFile(path.join(saveFolder, ".mirelo-recordings.json"), "utf8"));
  assert.equal(index[0].id, saved.id);

  const probe = await probeRecording(saved.filePath);
  assert.equal(probe.decodeErrors, "", "the reassembled file decodes cleanly");
  assert.match(probe.formatName, /webm/);
  assert.equal(probe.video.length, 1);
  assert.match(probe.video[0].codec_name, /^vp[89]$/);
  assert.equal(probe.audio.length, audioStreams);
  for (const audio of probe.audio) assert.equal(audio.codec_name, "opus");

  const seconds = RECORD_MS / 1000;
  const frames = Number(probe.video[0].nb_read_frames);
  // Software encoding on two cores drops frames; a frozen or duplicated picture would not.
  assert.ok(frames >= 2 * seconds && frames <= 61 * (seconds + 1), `${frames} frames in ${seconds} s`);
  assert.ok(Math.abs(probe.lastFrameTime - seconds) < 1.2, `last frame at ${probe.lastFrameTime} s`);
  if (result.recordedVideoSize) {
    assert.deepEqual([probe.video[0].width, probe.video[0].height], [result.recordedVideoSize.width, result.recordedVideoSize.height]);
  }
  return probe;
}

describe("recording in Chromium", () => {
  it("records the webcam alone with the microphone", async () => {
    const result = await record({ preferences: { presenterStyle: "webcam", camera: true, mic: true } });
    assert.equal(result.recordedAudioTracks, 1);
    assert.match(result.saved.name, /^Webcam /);
    await assertValidRecording(result, { audioStreams: 1 });
  });

  it("records the screen picked in the system picker, without audio", async () => {
    const result = await record({ preferences: { mic: false, systemAudio: false } });
    assert.equal(result.recordedAudioTracks, 0);
    assert.match(result.saved.name, /^Recording /);
    await assertValidRecording(result, { audioStreams: 0 });
  });

  it("records the screen with its system audio", async () => {
    const result = await record({ preferences: { mic: false, systemAudio: true } });
    assert.equal(result.recordedAudioTracks, 1);
    await assertValidRecording(result, { audioStreams: 1 });
  });

  it("records screen, camera bubble, microphone and system audio mixed into one audio track", async () => {
    const result = await record({
      preferences: { presenterStyle: "bubble", camera: true, mic: true, systemAudio: true, quality: "720p" },
      hideFloatingBubble: true,
      switchViewAtMs: RECORD_MS / 2,
    });
    assert.equal(result.recordedAudioTracks, 1, "the two sources reach the recorder as one mixed track");
    const probe = await assertValidRecording(result, { audioStreams: 1 });
    assert.ok(probe.video[0].width <= 1280, "the 720p preset caps the composited frame");
  });

  it("leaves no pending upload behind", async () => {
    assert.equal(host.pendingUploads(), 0);
    const leftovers = (await readdir(saveFolder)).filter((name) => name.endsWith(".kavio-pending"));
    assert.deepEqual(leftovers, []);
  });
});
