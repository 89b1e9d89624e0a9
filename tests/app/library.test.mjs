// A large library in the real app: the list puts only the rows near the view
// in the page, scrolls to the oldest recording, and the listing runs beside
// the host's other commands instead of holding them up.
import { describe, test, before, after } from "node:test";
import assert from "node:assert/strict";
import { RunningApp, makeHome } from "./support/app.mjs";
import { makeLibrary } from "./support/library.mjs";
import { clickButton, pageText } from "./support/recorder.mjs";
import { VirtualDisplay, waitFor } from "./support/x11.mjs";

const COUNT = 10_000;

describe("a library of ten thousand recordings", () => {
  let display;
  let app;
  let folder;
  before(async () => {
    display = await VirtualDisplay.start({ windowManager: true });
    const home = makeHome();
    folder = `${home.home}/Videos/Mirelo`;
    makeLibrary(folder, COUNT);
    app = await RunningApp.start(display, { home });
  });
  after(async () => {
    await app?.stop();
    await display?.stop();
  });

  test("the list makes only the rows near the view and scrolls to the oldest", async () => {
    const main = app.page("main");
    await waitFor(async () => (await pageText(main)).includes("Start Recording"), { what: "the recorder page" });
    await clickButton(main, "^Recordings");
    await waitFor(async () => (await pageText(main)).includes(`${COUNT} saved locally`), { timeout: 30_000, what: "the library" });
    const made = await main.evaluate(`({
      rows: document.querySelectorAll(".recording-row").length,
      thumbnails: document.querySelectorAll(".recording-row-thumb video").length })`);
    assert.ok(made.rows > 0 && made.rows < 100, `${made.rows} rows in the page`);
    assert.equal(made.thumbnails, made.rows);

    await main.evaluate(`(() => { const list = document.querySelector(".library-list-scroll"); list.scrollTop = list.scrollHeight; return true; })()`);
    await waitFor(async () => (await pageText(main)).includes("Take 0\n"), { what: "the oldest recording's row" });
    await clickButton(main, "^Preview Take 0$");
    await waitFor(async () => (await main.evaluate(`document.querySelector(".recording-preview-name")?.textContent`)) === "Take 0",
      { what: "the oldest recording in the player" });
    assert.ok((await main.evaluate(`document.querySelectorAll(".recording-row").length`)) < 100);
  });

  test("other commands answer while the library is being listed", async () => {
    const order = await app.page("main").call(`
      const bridge = window.__KAVIO_BRIDGE__;
      const order = [];
      const listing = bridge.invoke("list_recordings", { folder: args.folder }).then((list) => order.push("list " + list.length));
      await bridge.invoke("get_platform").then(() => order.push("platform"));
      await listing;
      return order;`, { folder });
    assert.deepEqual(order, ["platform", `list ${COUNT}`]);
  });
});
