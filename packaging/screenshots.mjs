// Takes the package's screenshots of the real app (the build's executable)
// on a virtual display: the recorder, the library and the Studio, with two
// made-up recordings. Writes them as PNG files to the folder given and prints
// the AppStream <screenshot> elements that name them under the address given.
//   node packaging/screenshots.mjs OUT_FOLDER BASE_URL
import { execFileSync } from "node:child_process";
import { mkdirSync, rmSync } from "node:fs";
import { join } from "node:path";
import { RunningApp, makeHome } from "../tests/app/support/app.mjs";
import { VirtualDisplay, sleep, waitFor } from "../tests/app/support/x11.mjs";

const [outFolder, baseUrl] = process.argv.slice(2);
if (!outFolder || !baseUrl) {
  console.error("usage: node packaging/screenshots.mjs OUT_FOLDER BASE_URL");
  process.exit(2);
}

const shots = [
  { file: "recorder.png", caption: "Pick what to record: the screen, a window or the webcam, with a presenter bubble" },
  { file: "library.png", caption: "Your recordings with their chapters, kept in a folder of yours" },
  { file: "studio.png", caption: "Edit a recording in the Studio and export it as a new one" },
];

function recording(seconds, pattern) {
  return execFileSync("ffmpeg", ["-loglevel", "error", "-f", "lavfi", "-i", `${pattern}=size=640x360:rate=15`, "-t",
    String(seconds), "-c:v", "libvpx", "-deadline", "realtime", "-cpu-used", "8", "-b:v", "400k", "-f", "webm", "-"]);
}

async function click(page, pattern) {
  if (!(await page.clickButton(pattern))) throw new Error(`no button matching ${pattern}`);
}

async function capture(display, windowId, file) {
  // Lets the page finish painting (thumbnails, fonts, transitions) first.
  await sleep(1500);
  await display.x("import", ["-window", windowId, file]);
  const [width, height] = (await display.x("identify", ["-format", "%w %h", file])).split(" ").map(Number);
  return { width, height };
}

const escapeXml = (text) => text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");

mkdirSync(outFolder, { recursive: true });
const display = await VirtualDisplay.start({ width: 1280, height: 800, windowManager: false });
const home = makeHome();
let app;
try {
  app = await RunningApp.start(display, { home });
  const folder = await app.invoke("main", "get_default_save_folder");
  const takes = [
    { id: "shot-1", name: "Product demo", date: "2026-03-02T09:30:00.000Z", pattern: "testsrc2" },
    { id: "shot-2", name: "Weekly update", date: "2026-03-01T16:05:00.000Z", pattern: "smptehdbars" },
  ];
  for (const take of takes) {
    const bytes = recording(4, take.pattern);
    await app.page("main").call(`
      const data = Array.from(Uint8Array.from(atob(args.base64), (c) => c.charCodeAt(0)));
      return window.__KAVIO_BRIDGE__.invoke("save_recording", { folder: args.folder, id: args.id, name: args.name,
        duration: "00:04", sizeMb: args.sizeMb, date: args.date,
        chapters: [{ id: "c1", label: "Intro", time: 0, timestamp: "00:00" }, { id: "c2", label: "Walkthrough", time: 2000, timestamp: "00:02" }],
        data });`, { ...take, folder, sizeMb: (bytes.length / 2 ** 20).toFixed(1), base64: bytes.toString("base64") });
  }
  // The library lists what the index holds when the page starts.
  await app.page("main").call("location.reload(); return true;").catch(() => {});
  for (const session of app.pages.values()) session.close();
  app.pages.clear();
  await app.connect();
  const main = app.page("main");
  const [mainWindow] = await display.windowIds("mirelo-recorder-desktop", { onlyVisible: true });

  await waitFor(async () => (await main.text()).includes("Start Recording"), { what: "the recorder page" });
  const sizes = [await capture(display, mainWindow, join(outFolder, shots[0].file))];
  await click(main, "^Recordings");
  await waitFor(async () => (await main.text()).includes("Weekly update"), { what: "the library" });
  sizes.push(await capture(display, mainWindow, join(outFolder, shots[1].file)));
  await click(main, "^Open in Studio$");
  await waitFor(() => main.evaluate(`!!document.querySelector('[aria-label="Studio tools"]')`), { what: "the Studio" });
  sizes.push(await capture(display, mainWindow, join(outFolder, shots[2].file)));

  for (const [index, shot] of shots.entries()) {
    const type = index === 0 ? ' type="default"' : "";
    console.log(`    <screenshot${type}>
      <caption>${escapeXml(shot.caption)}</caption>
      <image type="source" width="${sizes[index].width}" height="${sizes[index].height}">${baseUrl}/${shot.file}</image>
    </screenshot>`);
  }
} finally {
  await app?.stop();
  await display.stop();
  rmSync(home.home, { recursive: true, force: true });
}
