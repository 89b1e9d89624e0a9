// How long hiding and showing the floating camera bubble takes in the real
// app during a Screen + Webcam recording: from the press of the bubble's hide
// button until the bubble window is gone and the pill is up, and from the
// pill's show button back. Also how long the main window, which runs the
// recording, takes to receive the press. Medians of several swaps.
//   node bench/bubble/run.mjs [swaps, default 5]
// The main window's page also paints and encodes the recording, so check
// `uptime` first: on a busy machine its event handling lags.
import { resolve } from "node:path";

const repoRoot = resolve(new URL("../..", import.meta.url).pathname);
process.env.KAVIO_APP_BINARY ??= resolve(repoRoot, "build", "mirelo-recorder-desktop");
const { RunningApp } = await import("../../tests/app/support/app.mjs");
const { VirtualDisplay, waitFor } = await import("../../tests/app/support/x11.mjs");

const swaps = Number(process.argv[2] ?? 5);
const text = (page) => page.evaluate("document.body.innerText");
const visible = (page, label) => page.evaluate(`window.__KAVIO_BRIDGE__.windowByLabel(${JSON.stringify(label)}).isVisible()`);
const press = (page, label) =>
  page.call(`[...document.querySelectorAll("button")].find((b) => b.getAttribute("aria-label") === args.label).click(); return true;`, { label });
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const display = await VirtualDisplay.start({ windowManager: true, compositor: true });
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

  const hide = [];
  const show = [];
  const delivery = [];
  for (let swap = 0; swap < swaps; swap += 1) {
    let started = Date.now();
    await press(bubble, "Hide camera bubble");
    await waitFor(async () => !(await visible(main, "bubble-preview")) && (await visible(main, "control-pill")), { interval: 10 });
    hide.push(Date.now() - started);
    delivery.push((await main.evaluate("window.__received.at(-1)")) - started);
    await waitFor(() => pill.evaluate(`[...document.querySelectorAll("button")].some((b) => b.getAttribute("aria-label") === "Show camera bubble")`), { interval: 10 });
    started = Date.now();
    await press(pill, "Show camera bubble");
    await waitFor(async () => (await visible(main, "bubble-preview")) && !(await visible(main, "control-pill")), { interval: 10 });
    show.push(Date.now() - started);
    delivery.push((await main.evaluate("window.__received.at(-1)")) - started);
    await waitFor(() => bubble.evaluate(`[...document.querySelectorAll("button")].some((b) => b.getAttribute("aria-label") === "Hide camera bubble")`), { interval: 10 });
  }
  console.log(`swaps: ${swaps}`);
  console.log(`press_to_main_ms: ${median(delivery)}`);
  console.log(`bubble_show_ms: ${median(show)}`);
  console.log(`bubble_hide_ms: ${median(hide)}`);
} finally {
  await app.stop();
  await display.stop();
}
