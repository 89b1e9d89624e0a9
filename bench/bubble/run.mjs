// How long hiding and showing the floating camera bubble takes in the real
// app during a Screen + Webcam recording: from the press of the bubble's hide
// button until the X server has the bubble window off screen and the pill on
// it, and from the pill's show button back. Also how long the main window,
// which runs the recording, takes to receive the press, and how many swaps
// left a moment with neither window on screen. Medians of several swaps.
//   node bench/bubble/run.mjs [swaps, default 5]
// Runs over the busy-screen painter. Check `uptime` first: on a busy machine
// the pages' event handling lags.
import { resolve } from "node:path";

const repoRoot = resolve(new URL("../..", import.meta.url).pathname);
process.env.KAVIO_APP_BINARY ??= resolve(repoRoot, "build", "mirelo-recorder-desktop");
const { RunningApp } = await import("../../tests/app/support/app.mjs");
const { VirtualDisplay, waitFor } = await import("../../tests/app/support/x11.mjs");

const swaps = Number(process.argv[2] ?? 5);
const text = (page) => page.evaluate("document.body.innerText");
const press = (page, label) =>
  page.call(`[...document.querySelectorAll("button")].find((b) => b.getAttribute("aria-label") === args.label).click(); return true;`, { label });
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const display = await VirtualDisplay.start({ windowManager: true, compositor: true });
// A desktop that changes every frame, as while presenting something.
display.spawnHelper(resolve(repoRoot, "build", "bench", "capture", "kavio_bench_screen_painter"), []);
const app = await RunningApp.start(display);
try {
  const main = app.page("main");
  const bubble = app.page("bubble-preview");
  const pill = app.page("control-pill");
  await waitFor(async () => (await text(main)).includes("Start Recording"), { what: "the recorder page" });
  await main.call(`[...document.querySelectorAll("button")].find((b) => /Screen \\+ Webcam/.test(b.textContent)).click(); return true;`);
  await main.call(`[...document.querySelectorAll("button")].find((b) => /^\\s*Start Recording/.test(b.textContent)).click(); return true;`);
  await waitFor(async () => /00:0[2-9]/.test(await text(bubble)), { timeout: 40_000, what: "the recording" });
  await main.evaluate(`window.__received = []; window.__KAVIO_BRIDGE__.listen("mirelo://recording-action", () => window.__received.push(Date.now())); true`);

  const windowId = async (title) => {
    const id = await display.windowIdByTitle("mirelo-recorder-desktop", title);
    if (!id) throw new Error(`no window titled ${title}`);
    return id;
  };
  const bubbleId = await windowId("Kavio Bubble");
  const pillId = await windowId("Kavio Recording");
  const hasButton = (page, label) =>
    page.evaluate(`[...document.querySelectorAll("button")].some((b) => b.getAttribute("aria-label") === ${JSON.stringify(label)})`);

  const hide = [];
  const show = [];
  const delivery = [];
  let gaps = 0;
  // Presses one window's button and returns how long until the X server has
  // the two floating windows swapped.
  const swapOnScreen = async (page, label, until) => {
    const watch = await display.watchOnScreen(bubbleId, pillId, until);
    const started = Date.now();
    await press(page, label);
    const samples = await watch.samples;
    if (samples.some((sample) => !sample.first && !sample.second)) gaps += 1;
    delivery.push((await main.evaluate("window.__received.at(-1)")) - started);
    return samples.at(-1).at - started;
  };
  for (let swap = 0; swap < swaps; swap += 1) {
    hide.push(await swapOnScreen(bubble, "Hide camera bubble", { first: false, second: true }));
    await waitFor(() => hasButton(pill, "Show camera bubble"), { interval: 10 });
    show.push(await swapOnScreen(pill, "Show camera bubble", { first: true, second: false }));
    await waitFor(() => hasButton(bubble, "Hide camera bubble"), { interval: 10 });
  }
  console.log(`swaps: ${swaps}`);
  console.log(`swaps_with_no_control_on_screen: ${gaps}`);
  console.log(`press_to_main_ms: ${median(delivery)}`);
  console.log(`bubble_show_ms: ${median(show)}`);
  console.log(`bubble_hide_ms: ${median(hide)}`);
} finally {
  await app.stop();
  await display.stop();
}
