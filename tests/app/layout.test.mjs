// The main window's layout in the real app at the sizes a user can give it:
// the header card holds all its controls, the default window shows the whole
// recorder page, and the settings popover stays readable in the smallest window.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { RunningApp } from "./support/app.mjs";
import { VirtualDisplay, sleep, waitFor } from "./support/x11.mjs";

const pageText = (page) => page.evaluate("document.body.innerText");

// The app's first arrangement sets the main window to its default size once
// the page is up; on a slow machine that can land after a resize made right
// at start, so the size is asked for again until the window has it.
async function resizeMain(main, width, height) {
  await waitFor(async () => {
    await main.evaluate(`window.__KAVIO_BRIDGE__.currentWindow().setSize({ width: ${width}, height: ${height}, unit: "logical" })`);
    await sleep(200);
    return (await main.evaluate("innerWidth")) === width && (await main.evaluate("innerHeight")) <= height;
  }, { what: `a ${width} x ${height} window` });
  // One more frame for the layout to follow the new size.
  await sleep(300);
}

describe("main window layout", () => {
  let display;
  let app;

  before(async () => {
    display = await VirtualDisplay.start({ windowManager: true });
    app = await RunningApp.start(display);
    await waitFor(async () => (await pageText(app.page("main"))).includes("Start Recording"), { what: "the recorder page" });
  });

  after(async () => {
    await app?.stop();
    await display?.stop();
  });

  test("the header card holds every control from the smallest window up", async () => {
    const main = app.page("main");
    for (const [width, height] of [[720, 560], [760, 600], [800, 680], [870, 680], [1000, 700]]) {
      await resizeMain(main, width, height);
      const outside = await main.call(`
        const card = document.querySelector(".window-chrome-card").getBoundingClientRect();
        return [...document.querySelectorAll(".window-chrome-card button")]
          .filter((element) => {
            const box = element.getBoundingClientRect();
            return box.right > card.right + 0.5 || box.left < card.left - 0.5;
          })
          .map((element) => element.getAttribute("aria-label") || element.textContent.trim());`);
      assert.deepEqual(outside, [], `controls outside the header card at ${width} x ${height}`);
    }
  });

  test("the default window shows the whole recorder page without scrolling, hotkey hint included", async () => {
    const main = app.page("main");
    await resizeMain(main, 900, 680);
    const area = await main.call(`
      const scroller = document.querySelector(".app-main");
      const hint = document.querySelector(".hotkey-hint").getBoundingClientRect();
      return { scrollHeight: scroller.scrollHeight, clientHeight: scroller.clientHeight,
        hintBottom: hint.bottom, bottom: scroller.getBoundingClientRect().bottom };`);
    assert.ok(area.scrollHeight <= area.clientHeight, `the page is ${area.scrollHeight} px in ${area.clientHeight} px`);
    assert.ok(area.hintBottom <= area.bottom, "the hotkey hint is on screen");
  });

  test("the settings popover in the smallest window lies wholly in the page area, its first choice readable", async () => {
    const main = app.page("main");
    await resizeMain(main, 720, 560);
    // Screen + Webcam has the most settings.
    await main.call(`[...document.querySelectorAll("button")].find((b) => /Screen \\+ Webcam/.test(b.textContent)).click(); return true;`);
    for (const scrolled of ["top", "bottom"]) {
      const placement = await main.call(`
        const scroller = document.querySelector(".app-main");
        scroller.scrollTop = args.scrolled === "top" ? 0 : scroller.scrollHeight;
        const gear = document.querySelector("button[aria-label='Settings']");
        gear.click();
        await new Promise((resolve) => setTimeout(resolve, 300));
        const popover = document.querySelector(".settings-popover");
        const box = popover.getBoundingClientRect();
        const area = scroller.getBoundingClientRect();
        const quality = [...popover.querySelectorAll(".select-field-caption")].find((element) => element.textContent.trim() === "Quality");
        const q = quality.getBoundingClientRect();
        const atQuality = document.elementFromPoint(q.left + q.width / 2, q.top + q.height / 2);
        gear.click();
        return { top: box.top, bottom: box.bottom, areaTop: area.top, areaBottom: area.bottom, qualityShows: popover.contains(atQuality) };`,
      { scrolled });
      // Scrolling lands on whole pixels: a pixel or two past an edge is no fault.
      assert.ok(placement.top >= placement.areaTop - 2 && placement.bottom <= placement.areaBottom + 2,
        `scrolled to the ${scrolled}: ${JSON.stringify(placement)}`);
      assert.equal(placement.qualityShows, true, `"Quality" is on screen, scrolled to the ${scrolled}`);
    }
  });
});
