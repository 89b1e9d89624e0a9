// End to end: the real app captures a changing 1920x1080 screen and its main
// page draws the frames it receives onto a canvas as the recorder does. Prints
// the frames drawn per second and the CPU used by the host and its web
// processes together.
//   node bench/capture/page-fps.mjs [build-dir]
import { readFileSync, readdirSync } from "node:fs";
import { join, resolve } from "node:path";
import { RunningApp, repoRoot } from "../../tests/app/support/app.mjs";
import { VirtualDisplay, sleep } from "../../tests/app/support/x11.mjs";

const buildDir = resolve(process.argv[2] ?? join(repoRoot, "build"));
process.env.KAVIO_APP_BINARY ??= join(buildDir, "mirelo-recorder-desktop");
const painter = join(buildDir, "bench", "capture", "kavio_bench_screen_painter");
const seconds = 10;

function processTree(rootPid) {
  const parents = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parents.set(Number(entry), { parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) });
    } catch {
      // the process ended while we looked
    }
  }
  let total = 0;
  const pending = [rootPid];
  while (pending.length) {
    const pid = pending.pop();
    total += parents.get(pid)?.ticks ?? 0;
    for (const [child, info] of parents) if (info.parent === pid) pending.push(child);
  }
  return total;
}

const display = await VirtualDisplay.start({ width: 1920, height: 1080, windowManager: false });
display.spawnHelper(painter, []);
// The app as users run it: no test-only Chromium flags (GPU compositing stays on).
const app = await RunningApp.start(display, { env: { QTWEBENGINE_CHROMIUM_FLAGS: "" } });
try {
  const [screen] = await app.invoke("main", "list_capture_sources", { kind: "screen" });
  // The same decoding as the recorder's native capture stream: one frame at a
  // time, newest first, atob into a Blob and createImageBitmap.
  await app.page("main").call(`
    const canvas = document.createElement("canvas");
    const context = canvas.getContext("2d", { alpha: false });
    window.__drawn = 0;
    let decoding = false;
    let waiting = null;
    const decodeNext = async () => {
      if (decoding || !waiting) return;
      const frame = waiting;
      waiting = null;
      decoding = true;
      const binary = atob(frame.jpeg_base64);
      const bytes = new Uint8Array(binary.length);
      for (let index = 0; index < binary.length; index += 1) bytes[index] = binary.charCodeAt(index);
      const image = await createImageBitmap(new Blob([bytes], { type: "image/jpeg" }));
      if (canvas.width !== frame.width || canvas.height !== frame.height) {
        canvas.width = frame.width;
        canvas.height = frame.height;
      }
      context.drawImage(image, 0, 0, canvas.width, canvas.height);
      image.close();
      window.__drawn += 1;
      decoding = false;
      decodeNext();
    };
    window.__KAVIO_BRIDGE__.listen("mirelo://capture-frame", (frame) => { waiting = frame; decodeNext(); });
    return true;`);
  await sleep(300);
  await app.invoke("main", "start_native_capture", { sourceId: screen.id });
  await sleep(2000);
  const drawnBefore = await app.page("main").evaluate("window.__drawn");
  const ticksBefore = processTree(app.child.pid);
  const started = Date.now();
  await sleep(seconds * 1000);
  const drawnAfter = await app.page("main").evaluate("window.__drawn");
  const ticksAfter = processTree(app.child.pid);
  const elapsed = (Date.now() - started) / 1000;
  await app.invoke("main", "stop_native_capture");
  const hz = 100;
  console.log(`page-cpu-cores-1080p: ${((ticksAfter - ticksBefore) / hz / elapsed).toFixed(2)}`);
  console.log(`page-fps-1080p: ${((drawnAfter - drawnBefore) / elapsed).toFixed(1)}`);
} finally {
  await app.stop();
  await display.stop();
}
