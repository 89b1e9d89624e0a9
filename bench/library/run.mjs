// The library with 10,000 recordings in the real app: how long listing them
// takes in the host, how long the library screen takes to show its list
// (and the thumbnails in view to load their metadata), and how much memory
// the whole process tree (host and web engine processes) gains from opening
// it. Ends with `name: value` lines, the time to open last.
//   node bench/library/run.mjs [build-dir] [count, default 10000]
import { execFileSync } from "node:child_process";
import { readdirSync, readFileSync } from "node:fs";
import { join, resolve } from "node:path";

const repoRoot = resolve(new URL("../..", import.meta.url).pathname);
const buildDir = resolve(process.argv[2] ?? join(repoRoot, "build"));
const count = Number(process.argv[3] ?? 10_000);
// app.mjs reads the binary's path when it loads, so it is imported after this.
process.env.KAVIO_APP_BINARY ??= join(buildDir, "mirelo-recorder-desktop");
const { RunningApp, makeHome } = await import("../../tests/app/support/app.mjs");
const { makeLibrary } = await import("../../tests/app/support/library.mjs");
const { clickButton, pageText } = await import("../../tests/app/support/recorder.mjs");
const { VirtualDisplay, sleep, waitFor } = await import("../../tests/app/support/x11.mjs");

function childrenOf(pid) {
  const children = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      // The parent pid is the second field after the parenthesised name.
      const parent = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (parent === pid) children.push(Number(entry));
    } catch {
      // The process ended while being read.
    }
  }
  return children;
}

// Proportional set size of one process, in MiB; 0 once it has ended.
function pssMb(pid) {
  try {
    const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
    return Number(/^Pss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0) / 1024;
  } catch {
    return 0;
  }
}

// Proportional set size of the host and of every process below it, in MiB.
function treePssMb(pid) {
  let total = 0;
  const pending = [pid];
  while (pending.length > 0) {
    const current = pending.pop();
    total += pssMb(current);
    pending.push(...childrenOf(current));
  }
  return { total, host: pssMb(pid) };
}

console.log(`load before: ${execFileSync("uptime").toString().trim()}`);
const display = await VirtualDisplay.start({ windowManager: true });
const home = makeHome();
const folder = `${home.home}/Videos/Mirelo`;
makeLibrary(folder, count);
const app = await RunningApp.start(display, { home });
try {
  const main = app.page("main");
  await waitFor(async () => (await pageText(main)).includes("Start Recording"), { timeout: 60_000, what: "the recorder page" });
  // The page lists the folder itself at start; let that and everything else settle.
  await sleep(5000);
  const listMs = await main.call(`
    const started = performance.now();
    await window.__KAVIO_BRIDGE__.invoke("list_recordings", { folder: args.folder });
    return performance.now() - started;`, { folder });
  await sleep(2000);
  const before = treePssMb(app.child.pid);

  const opened = await main.call(`
    const started = performance.now();
    const button = [...document.querySelectorAll("button")].find((b) => /^Recordings/.test(b.textContent.trim()));
    button.click();
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
    while (document.querySelectorAll(".recording-row").length === 0) await frame();
    await frame();
    const shown = performance.now() - started;
    const visible = () => [...document.querySelectorAll(".recording-row-thumb video")].filter((video) => {
      const box = video.getBoundingClientRect();
      return box.bottom > 0 && box.top < innerHeight;
    });
    while (visible().some((video) => video.readyState < 1)) await frame();
    return { shown, thumbnails: performance.now() - started, rows: document.querySelectorAll(".recording-row").length };`);
  await sleep(3000);
  const after = treePssMb(app.child.pid);

  console.log(`recordings: ${count}`);
  console.log(`rows-in-page: ${opened.rows}`);
  console.log(`list-recordings-ms: ${listMs.toFixed(0)}`);
  console.log(`process-tree-pss-before-mb: ${before.total.toFixed(0)}`);
  console.log(`process-tree-pss-after-mb: ${after.total.toFixed(0)}`);
  console.log(`host-memory-added-mb: ${(after.host - before.host).toFixed(0)}`);
  console.log(`library-memory-added-mb: ${(after.total - before.total).toFixed(0)}`);
  console.log(`library-thumbnails-loaded-ms: ${opened.thumbnails.toFixed(0)}`);
  console.log(`library-open-ms: ${opened.shown.toFixed(0)}`);
} finally {
  await app.stop();
  await display.stop();
  console.log(`load after: ${execFileSync("uptime").toString().trim()}`);
}
