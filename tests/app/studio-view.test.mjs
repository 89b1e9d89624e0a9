// The Studio in the real app's own engine, where the browser's facilities
// differ from a newer Chromium: the waveform is read from the recording's
// file URL, playback runs across a split, and the editor keeps every control
// usable from the smallest window up.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { makeHome } from "./support/app.mjs";
import { clickButton, makeWebm, openInStudio, setSlider, startWithRecording, toolRail } from "./support/studio.mjs";
import { VirtualDisplay, sleep, waitFor } from "./support/x11.mjs";

const SECONDS = 6;

// Counts the pixels of a canvas with any paint on them, and those in the
// waveform's blue (the timeline's accent bars and the strip's played or
// unplayed bars alike), so a drawn waveform tells from an empty or merely shaded one.
const paintOf = (selector) => `
  const canvas = document.querySelector(${JSON.stringify(selector)});
  if (!canvas || canvas.width === 0 || canvas.height === 0) return null;
  const { data } = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height);
  let painted = 0, blue = 0;
  for (let i = 0; i < data.length; i += 4) {
    if (data[i + 3] === 0) continue;
    painted += 1;
    if (data[i + 2] > 180 && data[i + 2] > data[i] + 60) blue += 1;
  }
  return { painted, blue, pixels: data.length / 4 };`;

// Every control of the editor, found by its accessible name (or a selector).
// Run in the page; returns what a user could not reach:
// a control outside the window, hidden under another element, or overlapping
// another control. Tools in the rail may need the rail scrolled (it is a
// scrolling strip on narrow windows); everything else must show as it is.
const layoutProblems = `
  const named = (name) => [...document.querySelectorAll("button, input, label")]
    .find((element) => (element.getAttribute("aria-label") ?? element.textContent).trim() === name && element.getClientRects().length > 0);
  const controls = [
    ...["Help", "Export Video", "Skip back 5 seconds", "Skip forward 5 seconds", "Aspect ratio", "Fullscreen",
      "Undo", "Redo", "Split", "Delete section", "Reset all edits", "Zoom out", "Zoom", "Zoom in", "Seek playback"]
      .map((name) => ({ name, element: named(name) })),
    { name: "Play", element: named("Play") ?? named("Pause") },
    { name: "the time", element: document.querySelector(".studio-playback-time") },
    { name: "the preview", element: document.querySelector(".studio-stage") },
    { name: "the first section", element: document.querySelector("[data-segment-block]") },
    ...(innerWidth < 1100 ? [{ name: "Properties", element: named("Properties") }] : []),
    ...[...document.querySelectorAll(".studio-media-name")].map((element) => ({ name: "tile " + element.textContent, element, tile: element.closest("li") })),
  ];
  const tools = [...document.querySelectorAll('[aria-label="Studio tools"] button')]
    .map((element) => ({ name: "tool " + element.textContent.trim(), element }));
  const problems = [];
  const box = (element) => element.getBoundingClientRect();
  const inWindow = (b) => b.width > 0 && b.height > 0 && b.left >= 0 && b.top >= 0 && b.right <= innerWidth + 0.5 && b.bottom <= innerHeight + 0.5;
  const onTop = (element) => {
    const b = box(element);
    const hit = document.elementFromPoint(b.left + b.width / 2, b.top + b.height / 2);
    return hit !== null && (element.contains(hit) || hit.contains(element));
  };
  for (const { name, element, tile } of controls) {
    if (!element) { problems.push(name + " is missing"); continue; }
    const b = box(element);
    if (!inWindow(b)) problems.push(name + " is outside the window " + JSON.stringify([b.left, b.top, b.right, b.bottom].map(Math.round)));
    else if (!onTop(element)) problems.push(name + " is covered by " + document.elementFromPoint(b.left + b.width / 2, b.top + b.height / 2)?.className);
    if (tile && b.right > box(tile).right + 0.5) problems.push(name + " runs out of its tile");
  }
  if (document.querySelector(".studio-preview-column .studio-stage").getBoundingClientRect().height < 64) problems.push("the preview is too small to see");
  const rail = document.querySelector('[aria-label="Studio tools"]');
  if (args.railWhole && (rail.scrollHeight > rail.clientHeight || rail.scrollWidth > rail.clientWidth)) problems.push("the tool rail needs scrolling");
  for (const { name, element } of tools) {
    element.scrollIntoView({ block: "nearest", inline: "nearest" });
    const b = box(element);
    if (!inWindow(b) || !onTop(element)) problems.push(name + " cannot be reached");
  }
  rail.scrollTo(0, 0);
  const boxes = [...controls, ...tools].filter((control) => control.element).map((control) => ({ ...control, b: box(control.element) }));
  for (const [i, first] of boxes.entries()) {
    for (const second of boxes.slice(i + 1)) {
      const width = Math.min(first.b.right, second.b.right) - Math.max(first.b.left, second.b.left);
      const height = Math.min(first.b.bottom, second.b.bottom) - Math.max(first.b.top, second.b.top);
      const nested = first.element.contains(second.element) || second.element.contains(first.element);
      if (width > 0.5 && height > 0.5 && !nested) problems.push(first.name + " overlaps " + second.name);
    }
  }
  return problems;`;

async function resizeWindow(page, width, height) {
  await page.call(`await window.__KAVIO_BRIDGE__.currentWindow().setSize({ width: args.width, height: args.height, unit: "logical" }); return true;`,
    { width, height });
  await waitFor(() => page.evaluate(`innerWidth === ${width} && innerHeight === ${height}`), { what: `a ${width} × ${height} window` });
  // Let a layout that depends on the width (sheets, the narrow rail) settle.
  await sleep(300);
}

describe("the Studio in the app's engine", () => {
  let display;
  let app;
  let editor;

  before(async () => {
    display = await VirtualDisplay.start({ windowManager: true });
    const home = makeHome();
    const webm = makeWebm(SECONDS, { sound: true, codec: "libvpx-vp9" });
    // Named the way the recorder names a take: long enough to run out of a media tile.
    const name = "Recording 12/15/2026 12:34 AM";
    app = await startWithRecording(display, home, join(home.home, "Videos", "Mirelo"), { webm, name });
    await openInStudio(app, name);
    editor = app.page("main");
  });

  after(async () => {
    await app?.stop();
    await display?.stop();
  });

  test("draws the recording's sound as a waveform on the timeline and over the video", async () => {
    await clickButton(editor, "^Audio$", toolRail);
    await clickButton(editor, "^Add waveform to timeline$");
    await waitFor(() => editor.evaluate(`!!document.querySelector(".studio-timeline-waveform:not([data-loading])")`),
      { timeout: 30_000, what: "the peaks to be read" });
    const lane = await waitFor(async () => {
      const paint = await editor.call(paintOf(".studio-timeline-waveform canvas"));
      return paint && paint.blue > 0 ? paint : null;
    }, { what: "bars on the timeline's waveform lane" });
    // A steady tone fills the lane with bars from end to end.
    assert.ok(lane.blue > lane.pixels * 0.05, `waveform lane: ${JSON.stringify(lane)}`);

    const ticked = await editor.call(`
      const label = [...document.querySelectorAll("label")].find((l) => l.textContent.trim() === "Show waveform on video");
      label?.querySelector("input[type=checkbox]")?.click();
      return !!label;`);
    assert.ok(ticked, "the Show waveform on video checkbox");
    const strip = await waitFor(async () => {
      const paint = await editor.call(paintOf("canvas.studio-waveform-strip"));
      return paint && paint.blue > 0 ? paint : null;
    }, { what: "bars on the waveform over the video" });
    assert.ok(strip.blue > strip.pixels * 0.02, `waveform strip: ${JSON.stringify(strip)}`);
    assert.doesNotMatch(app.output, /Fetch API cannot load/);
  });

  test("plays from one piece of a split into the other without stalling or seeking", async () => {
    const picture = `document.querySelector("video.studio-stage-picture")`;
    const at = (t) => editor.evaluate(`!${picture}.seeking && Math.abs(${picture}.currentTime - ${t}) < 0.05`);
    await setSlider(editor, "Seek playback", 3);
    await waitFor(() => at(3), { what: "the playhead at 3 s" });
    await clickButton(editor, "^Split$");
    await waitFor(() => editor.evaluate(`document.querySelectorAll("[data-segment-block]").length === 2`), { what: "two sections" });
    await setSlider(editor, "Seek playback", 2.4);
    await waitFor(() => at(2.4), { what: "the playhead at 2.4 s" });

    await editor.call(`
      window.seeksDuringPlay = 0;
      ${picture}.addEventListener("seeking", () => (window.seeksDuringPlay += 1));
      return true;`);
    await clickButton(editor, "^Play$");
    // Stalled, the element sits at the split (3 s) seeking again frame after frame.
    await waitFor(() => editor.evaluate(`${picture}.currentTime > 3.6`), { timeout: 10_000, what: "playback past the split" })
      .catch(async (error) => {
        const state = await editor.evaluate(`[${picture}.currentTime, window.seeksDuringPlay]`);
        throw new Error(`${error.message}: at ${state[0]} s after ${state[1]} seeks`);
      });
    assert.equal(await editor.evaluate("window.seeksDuringPlay"), 0);
    await clickButton(editor, "^Pause$");
  });

  // From the minimum window size up, including the sizes where the timeline
  // once hid the playback controls and the rail needed scrolling; at the
  // window's opening size (900 × 680) and up every tool shows without scrolling.
  test("keeps every control reachable and clear of the others at every window size", async () => {
    await clickButton(editor, "^Media$", toolRail);
    const sizes = [
      [720, 560, false], [720, 680, false], [900, 600, false], [900, 680, true],
      [1100, 560, false], [1100, 680, true], [1280, 800, true], [1600, 900, true],
    ];
    for (const [width, height, railWhole] of sizes) {
      await resizeWindow(editor, width, height);
      assert.deepEqual(await editor.call(layoutProblems, { railWhole }), [], `at ${width} × ${height}`);
    }

    // With the help tips open on the smallest window the editor scrolls as a whole.
    await resizeWindow(editor, 720, 560);
    await clickButton(editor, "^Help$");
    await waitFor(() => editor.evaluate(`!!document.querySelector(".studio-help")`), { what: "the help tips" });
    const reachable = await editor.call(`
      const editor = document.querySelector(".studio-editor");
      const problems = [];
      const visible = (selectors) => selectors.forEach((selector) => {
        const b = document.querySelector(selector).getBoundingClientRect();
        if (b.top < editor.getBoundingClientRect().top - 0.5 || b.bottom > innerHeight + 0.5) problems.push(selector + " cannot be reached");
      });
      editor.scrollTop = 0;
      visible([".studio-help", ".studio-project-bar", ".studio-preview-controls"]);
      editor.scrollTop = editor.scrollHeight;
      visible([".studio-timeline-toolbar", "[data-segment-block]", ".studio-rail", ".studio-footer"]);
      const order = [".studio-help", ".studio-preview-controls", ".studio-timeline", ".studio-rail", ".studio-footer"]
        .map((selector) => document.querySelector(selector).getBoundingClientRect());
      order.slice(1).forEach((b, i) => { if (b.top < order[i].bottom - 0.5) problems.push("overlap at " + i); });
      editor.scrollTop = 0;
      return problems;`);
    assert.deepEqual(reachable, []);
    await clickButton(editor, "^Help$");
  });
});
