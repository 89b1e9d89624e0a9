// The recorder page with the keyboard alone: real key presses on the real
// window, focus read back from the page.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { RunningApp } from "./support/app.mjs";
import { VirtualDisplay, sleep, waitFor } from "./support/x11.mjs";

// The focused control's name, and whether a focus ring shows on it or on the
// field around it (select fields draw the ring on their frame).
const focusedControl = `
  const el = document.activeElement;
  if (!el || el === document.body) return null;
  const name = (el.getAttribute("aria-label") ?? el.labels?.[0]?.textContent ?? el.textContent).replace(/\\s+/g, " ").trim();
  const ringOn = (node) => node && getComputedStyle(node).outlineStyle !== "none";
  const field = el.parentElement?.closest(":focus-within");
  return { name, ring: ringOn(el) || ringOn(field) || ringOn(field?.parentElement) };`;

describe("the recorder page by keyboard", () => {
  let display;
  let app;
  let main;

  const press = async (key) => {
    await display.x("xdotool", ["key", "--clearmodifiers", key]);
    await sleep(150);
  };
  const focused = () => main.call(focusedControl);
  const tabTo = async (pattern) => {
    for (let step = 0; step < 40; step += 1) {
      await press("Tab");
      const control = await focused();
      if (control && pattern.test(control.name)) return control;
    }
    assert.fail(`Tab never reached a control named ${pattern}`);
  };
  const text = () => main.evaluate("document.body.innerText");

  before(async () => {
    display = await VirtualDisplay.start({ windowManager: true });
    app = await RunningApp.start(display);
    main = app.page("main");
    await waitFor(async () => (await text()).includes("Start Recording"), { what: "the recorder page" });
    await waitFor(() => main.evaluate(`document.querySelectorAll(".capture-target-tile, [data-capture-target]").length > 0 || document.body.innerText.includes("screen")`),
      { what: "the capture targets" });
    const [mainWindow] = await display.x("xdotool", ["search", "--name", "^Kavio$"]).then((out) => out.split("\n").filter(Boolean));
    await display.x("xdotool", ["windowactivate", "--sync", mainWindow]);
  });

  after(async () => {
    await app?.stop();
    await display?.stop();
  });

  test("Tab walks every control in reading order, each named and showing its focus, and wraps round", async () => {
    const walk = [];
    for (let step = 0; step < 40; step += 1) {
      await press("Tab");
      const control = await focused();
      if (control && walk.length > 0 && control.name === walk[0].name) break;
      if (control) walk.push(control);
    }
    const names = walk.map((control) => control.name);
    const expected = [/^Record$/, /^Recordings/, /^Studio$/, /^Docs$/, /^About$/, /^Switch to (dark|light) theme$/, /^Support$/,
      /^Screen Only/, /^Screen \+ Webcam/, /^Screen \+ Audio/, /^Webcam Only/, /^Display/, /^Microphone/, /^System audio/,
      /./ /* the capture target tile */, /^Start Recording$/, /^Settings$/];
    assert.equal(names.length, expected.length, `focus order: ${names.join(" | ")}`);
    expected.forEach((pattern, index) => assert.match(names[index], pattern, `stop ${index} of ${names.join(" | ")}`));
    assert.deepEqual(walk.filter((control) => !control.ring).map((control) => control.name), [], "controls without a focus ring");
  });

  test("the settings popover and the preview dialog open with Return and close with Escape, giving focus back", async () => {
    await tabTo(/^Settings$/);
    await press("Return");
    await waitFor(async () => (await text()).includes("Files stay in the folder on this computer."), { what: "the settings popover" });
    await press("Escape");
    await waitFor(async () => !(await text()).includes("Files stay in the folder on this computer."), { what: "the popover to close" });
    assert.equal((await focused())?.name, "Settings");

    await tabTo(/^Screen \+ Webcam/);
    await press("Return");
    const preview = await tabTo(/^See preview$/);
    assert.ok(preview.ring);
    await press("Return");
    await waitFor(async () => (await text()).includes("Recording preview"), { what: "the preview dialog" });
    assert.equal((await focused())?.name, "Close preview");
    await press("Escape");
    await waitFor(async () => !(await text()).includes("Recording preview"), { what: "the preview dialog to close" });

    await tabTo(/^Recordings/);
    await press("Return");
    await waitFor(async () => (await text()).includes("No recordings yet"), { what: "the library" });
  });
});
