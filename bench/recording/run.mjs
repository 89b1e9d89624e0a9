// Recording benchmark: the real app under Xvfb 1920x1080 with the busy-screen
// painter, driven through its page as a person would, recording with each
// mode. Per mode it prints the frames per second in the saved file, the
// distinct pictures per second (ffmpeg's mpdecimate), the CPU cores of the
// app's whole process tree (host and web processes), the PSS of the tree
// 10 s in and at the end, and for "Screen + Audio" whether the tone is in
// the file and how far sound and picture of the same moment lie apart (a
// marker flashes a screen corner as it beeps). Last: recording-cpu-cores
// and recording-fps of "Screen Only", and the largest memory growth.
//   node bench/recording/run.mjs [build-dir] [--seconds N]
import { execFile } from "node:child_process";
import { readFileSync, readdirSync } from "node:fs";
import { join, resolve } from "node:path";
import { promisify } from "node:util";
import { RunningApp, repoRoot } from "../../tests/app/support/app.mjs";
import { levels, probe, soundOf } from "../../tests/app/support/media.mjs";
import { clickButton as click, pageText } from "../../tests/app/support/page.mjs";
import { PulseServer } from "../../tests/app/support/pulse.mjs";
import { VirtualDisplay, sleep, waitFor } from "../../tests/app/support/x11.mjs";

const run = promisify(execFile);
const args = process.argv.slice(2);
const secondsFlag = args.indexOf("--seconds");
const scale = secondsFlag >= 0 ? Number(args[secondsFlag + 1]) / 60 : 1;
const buildDir = resolve(args.find((arg, index) => !arg.startsWith("--") && args[index - 1] !== "--seconds") ?? join(repoRoot, "build"));
process.env.KAVIO_APP_BINARY ??= join(buildDir, "mirelo-recorder-desktop");
const painter = join(buildDir, "bench", "capture", "kavio_bench_screen_painter");
const marker = join(buildDir, "bench", "recording", "kavio_bench_av_marker");

function processTable() {
  const table = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      table.set(Number(entry), { parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) });
    } catch {
      // the process ended while we looked
    }
  }
  return table;
}

function tree(rootPid) {
  const table = processTable();
  const pids = [];
  const pending = [rootPid];
  while (pending.length) {
    const pid = pending.pop();
    pids.push(pid);
    for (const [child, info] of table) if (info.parent === pid) pending.push(child);
  }
  return { pids, ticks: pids.reduce((total, pid) => total + (table.get(pid)?.ticks ?? 0), 0) };
}

function pssMib(rootPid) {
  let kib = 0;
  for (const pid of tree(rootPid).pids) {
    try {
      const match = /^Pss:\s+(\d+)/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, "utf8"));
      kib += Number(match?.[1] ?? 0);
    } catch {
      // gone
    }
  }
  return kib / 1024;
}


async function recordingStatus(main) {
  return main.evaluate("window.__kavioStatus || {}");
}

async function distinctPictures(file) {
  const { stderr } = await run("ffmpeg", ["-hide_banner", "-nostats", "-loglevel", "info", "-i", file, "-map", "0:v",
    "-vf", "mpdecimate", "-f", "null", "-"], { maxBuffer: 64 << 20 });
  return Number([...stderr.matchAll(/frame=\s*(\d+)/g)].at(-1)?.[1] ?? 0);
}

// Mean brightness of the marker's corner per frame, with the frame's time.
async function cornerBrightness(file) {
  const { stdout } = await run("ffprobe", ["-v", "error", "-f", "lavfi",
    `movie=${file.replace(/([\\':,])/g, "\\\\$1")},crop=160:160:20:20,signalstats`,
    "-show_entries", "frame=pts_time:frame_tags=lavfi.signalstats.YAVG", "-of", "csv=p=0"], { maxBuffer: 64 << 20 });
  return stdout.trim().split("\n").map((line) => line.split(",").map(Number));
}

async function toneReport(file) {
  const sound = await soundOf(file);
  const windowSeconds = 0.005;
  const loud = levels(sound, windowSeconds).map((level) => level > 0.05);
  const soundOnsets = loud.flatMap((on, index) => (on && !loud[index - 1] ? [index * windowSeconds] : []));
  const frames = await cornerBrightness(file);
  // The square turned white somewhere between the last dark frame and the
  // first white one: the middle of that interval, not the frame's own time,
  // which would add half a frame of lateness to every picture onset.
  const pictureOnsets = frames.flatMap(([time, luma], index) => {
    const before = frames[index - 1];
    if (luma <= 128 || !before || before[1] > 128) return [];
    return [(before[0] + time) / 2];
  });
  const offsets = soundOnsets.flatMap((heard) => {
    const seen = pictureOnsets.find((time) => Math.abs(time - heard) < 0.5);
    return seen === undefined ? [] : [heard - seen];
  });
  const mean = offsets.reduce((total, offset) => total + offset, 0) / Math.max(1, offsets.length);
  return { heard: soundOnsets.length > 0, beeps: soundOnsets.length, matched: offsets.length, offsetMs: mean * 1000 };
}

const modes = [
  { name: "screen-only", title: "Screen Only", seconds: 60 },
  { name: "screen-webcam", title: "Screen \\+ Webcam", seconds: 60, hideFloatingBubble: true },
  { name: "screen-audio", title: "Screen \\+ Audio", seconds: 30, tone: true },
  { name: "webcam-only", title: "Webcam Only", seconds: 30 },
];

const pulse = await PulseServer.start();
const display = await VirtualDisplay.start({ width: 1920, height: 1080, windowManager: true, compositor: true });
display.spawnHelper(painter, []);
const app = await RunningApp.start(display, { env: pulse.env });
const results = {};
try {
  const main = app.page("main");
  await waitFor(async () => (await pageText(main)).includes("Start Recording"), { what: "the recorder page" });
  await main.evaluate(`window.__kavioStatus = {}; window.__KAVIO_BRIDGE__.listen("mirelo://recording-status",
    (status) => Object.assign(window.__kavioStatus, status)); true`);
  for (const mode of modes) {
    const seconds = Math.max(15, Math.round(mode.seconds * scale));
    await waitFor(async () => main.call(`
      const button = [...document.querySelectorAll("button")].find((b) => /^\\s*(New recording|Record)\\s*$/i.test(b.textContent));
      if (button) button.click();
      return (document.body.innerText || "").includes("Start Recording");`), { what: "the recorder page" });
    await click(main, mode.title);
    const markerProcess = mode.tone ? display.spawnHelper("env", [`PULSE_SERVER=${pulse.env.PULSE_SERVER}`, marker, "2.5"]) : null;
    await click(main, "^\\s*Start Recording");
    await waitFor(async () => {
      const status = await recordingStatus(main);
      return status.mode === "recording" && status.showControls;
    }, { timeout: 60_000, what: `${mode.name} recording` });
    if (mode.hideFloatingBubble) {
      await sleep(1000);
      await click(app.page("bubble-preview"), "^Hide camera bubble");
    }
    const ticksBefore = tree(app.child.pid).ticks;
    const startedAt = Date.now();
    await sleep(10_000);
    const pssAt10 = pssMib(app.child.pid);
    await sleep(seconds * 1000 - (Date.now() - startedAt));
    const pssAtEnd = pssMib(app.child.pid);
    const cores = (tree(app.child.pid).ticks - ticksBefore) / 100 / ((Date.now() - startedAt) / 1000);
    markerProcess?.kill("SIGTERM");
    await main.call(`window.__KAVIO_BRIDGE__.emit("mirelo://recording-action", { action: "finish" }); return true;`);
    await waitFor(async () => /saved locally/.test(await pageText(main)), { timeout: 120_000, what: "the saved recording" });
    const [entry] = await app.invoke("main", "list_recordings", { folder: `${app.home.home}/Videos/Mirelo` });
    const info = await probe(entry.file_path);
    const video = info.streams.find((stream) => stream.codec_type === "video");
    const duration = Number(info.format.duration);
    const { stdout: frameCount } = await run("ffprobe", ["-v", "error", "-select_streams", "v:0", "-count_packets",
      "-show_entries", "stream=nb_read_packets", "-of", "csv=p=0", entry.file_path]);
    const result = {
      codec: video.codec_name,
      size: `${video.width}x${video.height}`,
      fps: Number(frameCount) / duration,
      distinct: (await distinctPictures(entry.file_path)) / duration,
      cores,
      pssAt10,
      pssAtEnd,
      mbPerMinute: Number(info.format.size) / 1e6 / (duration / 60),
    };
    if (mode.tone) Object.assign(result, await toneReport(entry.file_path));
    results[mode.name] = result;
    console.log(`${mode.name}-codec: ${result.codec} ${result.size}`);
    console.log(`${mode.name}-file-fps: ${result.fps.toFixed(1)}`);
    console.log(`${mode.name}-distinct-fps: ${result.distinct.toFixed(1)}`);
    console.log(`${mode.name}-cpu-cores: ${result.cores.toFixed(2)}`);
    console.log(`${mode.name}-pss-mib-at-10s: ${result.pssAt10.toFixed(0)}`);
    console.log(`${mode.name}-pss-mib-at-end: ${result.pssAtEnd.toFixed(0)}`);
    console.log(`${mode.name}-mb-per-minute: ${result.mbPerMinute.toFixed(1)}`);
    if (mode.tone) {
      console.log(`${mode.name}-tone-heard: ${result.heard ? "yes" : "no"}`);
      console.log(`${mode.name}-beeps-matched: ${result.matched} of ${result.beeps}`);
      console.log(`${mode.name}-sound-minus-picture-ms: ${result.offsetMs.toFixed(0)}`);
    }
  }
} finally {
  await app.stop();
  await display.stop();
  await pulse.stop();
}
const growth = Math.max(...Object.values(results).map((result) => result.pssAtEnd - result.pssAt10));
console.log(`recording-cpu-cores: ${results["screen-only"].cores.toFixed(2)}`);
console.log(`memory-growth-mib: ${growth.toFixed(1)}`);
console.log(`recording-fps: ${results["screen-only"].distinct.toFixed(1)}`);
