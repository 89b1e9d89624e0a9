// End to end: the real app's page saves a 1 GiB recording through the binary
// upload path (8 MiB pieces POSTed to the host's loopback receiver, then
// finish_recording_upload, which also finalizes the WebM: duration, cues).
// Prints the save time next to a plain `cp` of the saved file in the same
// folder, and the host process's peak memory (VmHWM).
//   node bench/upload/run.mjs [build-dir]
//
// The recording is real WebM structure around random frame data: the
// header (EBML, Info, Tracks) of a Chromium MediaRecorder recording, then 128
// live clusters of unknown size, each one 8 MiB random buffer laid out as 256
// video blocks of 32 KiB: what a ~19-minute screen recording at 8 Mbit/s
// looks like to the host. Bare random bytes would skip the rewrite.
import { spawnSync } from "node:child_process";
import { readFileSync, rmSync, statSync } from "node:fs";
import { join, resolve } from "node:path";

const repoRoot = resolve(new URL("../..", import.meta.url).pathname);
const buildDir = resolve(process.argv[2] ?? join(repoRoot, "build"));
// app.mjs reads the binary's path when it loads, so it is imported after this.
process.env.KAVIO_APP_BINARY ??= join(buildDir, "mirelo-recorder-desktop");
const { RunningApp } = await import("../../tests/app/support/app.mjs");
const { VirtualDisplay } = await import("../../tests/app/support/x11.mjs");
const fixture = join(repoRoot, "tests/cpp/media/fixtures/chromium-mediarecorder.webm");
const firstCluster = readFileSync(fixture).indexOf(Buffer.from([0x1f, 0x43, 0xb6, 0x75]));
const header = readFileSync(fixture).subarray(0, firstCluster);

const saveInPage = `
  const MiB = 1024 * 1024;
  // One 8 MiB cluster body, repeated: 256 SimpleBlocks of exactly 32 KiB on
  // track 2 (the video track of the header), 33 ms apart, the first a keyframe.
  const blockSize = 32 * 1024;
  const frameMs = 33;
  const body = new Uint8Array(8 * MiB);
  for (let at = 0; at < body.length; at += 65536) crypto.getRandomValues(body.subarray(at, at + 65536));
  for (let block = 0; block < body.length / blockSize; ++block) {
    const size = blockSize - 5;
    const relative = block * frameMs;
    // SimpleBlock id, 4-byte size, track 2, relative timecode, flags.
    body.set([0xa3, 0x10 | (size >>> 24), (size >>> 16) & 255, (size >>> 8) & 255, size & 255,
      0x82, relative >>> 8, relative & 255, block === 0 ? 0x80 : 0x00], block * blockSize);
  }
  const clusterBody = new Blob([body]);
  const clusterMs = (body.length / blockSize) * frameMs;
  const parts = [Uint8Array.from(atob(args.header), (c) => c.charCodeAt(0))];
  for (let cluster = 0; cluster < args.clusters; ++cluster) {
    const time = cluster * clusterMs;
    // Cluster id, unknown size (as MediaRecorder writes it), 4-byte Timecode.
    parts.push(new Uint8Array([0x1f, 0x43, 0xb6, 0x75, 0x01, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
      0xe7, 0x84, time >>> 24, (time >>> 16) & 255, (time >>> 8) & 255, time & 255]), clusterBody);
  }
  const recording = new Blob(parts);

  const bridge = window.__KAVIO_BRIDGE__;
  const started = Date.now();
  const ticket = await bridge.invoke("begin_recording_upload", { folder: args.folder });
  const piece = 8 * MiB;
  for (let offset = 0; offset < recording.size; offset += piece) {
    const response = await fetch(ticket.endpoint + "?offset=" + offset, {
      method: "POST", headers: { "X-Kavio-Secret": ticket.secret, "Content-Type": "application/octet-stream" },
      body: recording.slice(offset, offset + piece) });
    if (!response.ok) throw new Error("upload refused: " + response.status + " " + await response.text());
  }
  const uploaded = Date.now();
  const saved = await bridge.invoke("finish_recording_upload", { uploadId: ticket.upload_id, folder: args.folder,
    id: "bench-1", name: "Upload bench", duration: "17:56", sizeMb: (recording.size / MiB).toFixed(1),
    date: new Date().toISOString(), chapters: [{ id: "c1", label: "Middle", time: 500000, timestamp: "08:20" }] });
  const finished = Date.now();
  return { saved, bytes: recording.size, started, uploaded, finished };
`;

function memoryMiB(pid, field) {
  const status = readFileSync(`/proc/${pid}/status`, "utf8");
  return Number(new RegExp(`${field}:\\s+(\\d+) kB`).exec(status)[1]) / 1024;
}

// The host's resident memory every 50 ms, to tell which phase the peak is in.
function sampleMemory(pid) {
  const samples = [];
  const timer = setInterval(() => samples.push({ at: Date.now(), mib: memoryMiB(pid, "VmRSS") }), 50);
  return {
    stop: () => clearInterval(timer),
    peakBetween: (from, to) => Math.max(0, ...samples.filter((s) => s.at >= from && s.at <= to).map((s) => s.mib)),
  };
}

function probedDuration(file) {
  const probe = spawnSync("ffprobe", ["-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", file]);
  return probe.status === 0 ? probe.stdout.toString().trim() : "ffprobe failed";
}

// KAVIO_BENCH_CLUSTERS shrinks the recording for a quick check of this script.
const clusters = Number(process.env.KAVIO_BENCH_CLUSTERS ?? 128);
const display = await VirtualDisplay.start({ windowManager: false });
let app;
try {
  app = await RunningApp.start(display);
  console.error(`saving ${clusters * 8} MiB from the page...`);
  const folder = join(app.home.home, "Videos", "Mirelo");
  const before = memoryMiB(app.child.pid, "VmRSS");
  const memory = sampleMemory(app.child.pid);
  const result = await app.page("main").call(saveInPage, { header: header.toString("base64"), folder, clusters });
  memory.stop();
  const peak = memoryMiB(app.child.pid, "VmHWM");
  const savedPath = result.saved.file_path;
  if (statSync(savedPath).size < result.bytes) throw new Error("the saved file is smaller than the recording");

  const copyPath = join(folder, "plain copy.webm");
  const copyStarted = process.hrtime.bigint();
  const copy = spawnSync("cp", [savedPath, copyPath]);
  const copySeconds = Number(process.hrtime.bigint() - copyStarted) / 1e9;
  if (copy.status !== 0) throw new Error("cp failed: " + copy.stderr);
  const duration = probedDuration(savedPath);
  rmSync(copyPath);
  rmSync(savedPath);

  const saveSeconds = (result.finished - result.started) / 1000;
  console.log(`recording-bytes: ${result.bytes}`);
  console.log(`saved-file-duration-seconds: ${duration}`);
  console.log(`upload-seconds: ${((result.uploaded - result.started) / 1000).toFixed(3)}`);
  // finish_recording_upload: the finalize (scan, rewrite, fsync, rename) plus the move and the index.
  console.log(`finalize-seconds: ${((result.finished - result.uploaded) / 1000).toFixed(3)}`);
  console.log(`save-seconds: ${saveSeconds.toFixed(3)}`);
  console.log(`copy-seconds: ${copySeconds.toFixed(3)}`);
  console.log(`host-rss-before-mb: ${before.toFixed(1)}`);
  console.log(`host-peak-rss-during-upload-mb: ${memory.peakBetween(result.started, result.uploaded).toFixed(1)}`);
  console.log(`host-peak-rss-during-finalize-mb: ${memory.peakBetween(result.uploaded, result.finished).toFixed(1)}`);
  console.log(`host-peak-rss-mb: ${peak.toFixed(1)}`);
  console.log(`save-vs-copy-speed: ${(copySeconds / saveSeconds).toFixed(3)}`);
} finally {
  await app?.stop();
  await display.stop();
  if (app) rmSync(app.home.home, { recursive: true, force: true });
}
