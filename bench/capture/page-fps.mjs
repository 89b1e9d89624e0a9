// End to end: the real app captures a changing 1920x1080 screen and its main
// page draws every frame it receives onto a canvas, decoding through an
// Image from a data URL (the fastest path measured on this webview). Prints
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
const app = await RunningApp.start(display);
try {
  const [screen] = await app.invoke("main", "list_capture_sources", { kind: "screen" });
  await app.page("main").call(`
    const canvas = document.createElement("canvas");
    const context = canvas.getContext("2d");
    window.__drawn = 0;
    let decoding = false;
    let pending = null;
    const drawNext = () => {
      if (decoding || !pending) return;
      const frame = pending;
      pending = null;
      decoding = true;
      const image = new Image();
      image.onload = () => {
        if (canvas.width !== frame.width || canvas.height !== frame.height) {
          canvas.width = frame.width;
          canvas.height = frame.height;
        }
        context.drawImage(image, 0, 0, canvas.width, canvas.height);
        window.__drawn += 1;
        decoding = false;
        drawNext();
      };
      image.onerror = () => { decoding = false; drawNext(); };
      image.src = "data:image/jpeg;base64," + frame.jpeg_base64;
    };
    window.__KAVIO_BRIDGE__.listen("mirelo://capture-frame", (frame) => { pending = frame; drawNext(); });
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
