// The Studio in the real app: a recording opened from the library, edited,
// and found again as it was left after the app has been quit and restarted.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { RunningApp, makeHome } from "./support/app.mjs";
import { clickButton, keepOnlyTheStart, openInStudio, pageText, startWithRecording, toolRail } from "./support/studio.mjs";
import { VirtualDisplay, sleep, waitFor } from "./support/x11.mjs";

describe("the Studio", () => {
  test("keeps a project's edits, timeline cut included, across a restart of the app", async () => {
    const display = await VirtualDisplay.start({ windowManager: true });
    const home = makeHome();
    const folder = join(home.home, "Videos", "Mirelo");
    try {
      let app = await startWithRecording(display, home, folder);
      try {
        await openInStudio(app);
        const editor = app.page("main");

        // A new project starts with the recording's chapters.
        await clickButton(editor, "^Chapters$", toolRail);
        await waitFor(async () => (await editor.evaluate(`[...document.querySelectorAll("input")].map((i) => i.value).join("|")`)).includes("Intro"),
          { what: "the recording's chapter" });

        await clickButton(editor, "^Effects$", toolRail);
        await clickButton(editor, "^Mono$");
        await clickButton(editor, "^Text$", toolRail);
        await clickButton(editor, "Add text at playhead");
        // Typed into the layer's content field with the real keyboard.
        const field = await waitFor(() => editor.call(`
          const input = [...document.querySelectorAll("input[type=text], input:not([type])")].find((i) => i.value === "Your title");
          if (!input) return null;
          input.focus();
          input.select();
          return true;`), { what: "the text layer's field" });
        assert.ok(field);
        const [mainWindow] = (await display.x("xdotool", ["search", "--name", "^Kavio$"])).split("\n").filter(Boolean);
        await display.x("xdotool", ["windowactivate", "--sync", mainWindow]);
        await display.x("xdotool", ["type", "--delay", "40", "Launch day"]);
        await waitFor(() => editor.evaluate(`[...document.querySelectorAll("input")].some((i) => i.value === "Launch day")`),
          { what: "the typed title" });
        // Cut the recording at 5 s from the timeline.
        await clickButton(editor, "^Skip forward 5 seconds$");
        await waitFor(async () => (await pageText(editor)).includes("00:05 / 00:06"), { what: "the playhead at 5 s" });
        await clickButton(editor, "^Split$");
        await waitFor(() => editor.evaluate(`document.querySelectorAll("[data-segment-block]").length === 2`), { what: "two sections" });

        // Saved a moment after the last edit; quit only once nothing is pending.
        await sleep(400);
        await waitFor(async () => !(await pageText(editor)).includes("Saving…"), { what: "the save" });
        await sleep(500);
        await app.invoke("main", "quit_app").catch(() => {});
        assert.equal((await app.exited).code, 0);
      } finally {
        await app.stop();
      }

      app = await RunningApp.start(display, { home });
      try {
        await openInStudio(app);
        const editor = app.page("main");
        await clickButton(editor, "^Text$", toolRail);
        await waitFor(() => editor.evaluate(`[...document.querySelectorAll("input")].some((i) => i.value === "Launch day")`),
          { what: "the text layer after the restart" });
        await clickButton(editor, "^Effects$", toolRail);
        const mono = await editor.evaluate(`[...document.querySelectorAll("button")].find((b) => b.textContent.trim() === "Mono").getAttribute("aria-pressed")`);
        assert.equal(mono, "true");
        const sections = await editor.evaluate(`[...document.querySelectorAll("[data-segment-block]")].map((b) => b.getAttribute("aria-label"))`);
        assert.deepEqual(sections, ["1. Product demo", "2. Product demo"]);
        await clickButton(editor, "^Chapters$", toolRail);
        const chapters = await editor.evaluate(`[...document.querySelectorAll("input")].map((i) => i.value).filter((v) => v === "Intro").length`);
        assert.equal(chapters, 1);
      } finally {
        await app.stop();
      }
    } finally {
      await display.stop();
    }
  });
  test("exports the edit as a new recording beside the untouched original", async () => {
    const display = await VirtualDisplay.start({ windowManager: true });
    const home = makeHome();
    const folder = join(home.home, "Videos", "Mirelo");
    const app = await startWithRecording(display, home, folder);
    try {
      await openInStudio(app);
      const editor = app.page("main");
      const originalBytes = readFileSync(join(folder, (await app.invoke("main", "list_recordings", { folder }))[0].file_name));

      // Keep 0–3 s only: cut at 3 s and delete the second section.
      await keepOnlyTheStart(editor, 3);

      await clickButton(editor, "^Export Video$");
      await waitFor(async () => (await pageText(editor)).includes("Export edited video"), { what: "the export dialog" });
      await clickButton(editor, "^Start export$");
      // A saved export takes the user to the library with the new recording selected.
      await waitFor(async () => (await pageText(editor)).includes("Product demo (Edited)"), { timeout: 90_000, what: "the export in the library" });
      assert.match(await editor.evaluate(`document.querySelector(".recording-preview-name")?.textContent ?? ""`), /^Product demo \(Edited\)$/);

      const listed = await app.invoke("main", "list_recordings", { folder });
      assert.equal(listed.length, 2);
      const exported = listed.find((entry) => entry.name !== "Product demo");
      assert.equal(exported.name, "Product demo (Edited)");
      const probed = JSON.parse(execFileSync("ffprobe", ["-v", "error", "-show_entries", "format=duration", "-of", "json",
        join(folder, exported.file_name)]).toString());
      const duration = Number(probed.format.duration);
      assert.ok(duration > 2.5 && duration < 4, `exported duration ${duration}`);
      const original = listed.find((entry) => entry.name === "Product demo");
      assert.deepEqual(readFileSync(join(folder, original.file_name)), originalBytes, "the original is never written");
    } finally {
      await app.stop();
      await display.stop();
    }
  });
});
