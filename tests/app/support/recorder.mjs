// Driving a recording in the real app from its pages, and judging what it
// left in the save folder.
import { spawnSync } from "node:child_process";
import { readdirSync, statSync } from "node:fs";
import { clickButton as clickOn } from "./page.mjs";
import { waitFor } from "./x11.mjs";

export const pageText = (page) => page.evaluate("document.body.innerText");

// The recorder's pages label their buttons in mixed case; match either.
export const clickButton = (page, pattern) => clickOn(page, pattern, "document", { ignoreCase: true });

export const saveFolderOf = (app) => `${app.home.home}/Videos/Mirelo`;

export async function startRecording(app) {
  const main = app.page("main");
  await waitFor(async () => (await pageText(main)).includes("Start Recording"), { what: "the recorder page" });
  await clickButton(main, "^\\s*Start Recording");
}

// Seconds of recording the pill shows, once it shows at least `seconds`.
export async function recordedSeconds(app, seconds, timeout = 40_000) {
  return waitFor(async () => {
    const shown = /Recording\s+(\d\d):(\d\d)/.exec(await pageText(app.page("control-pill")));
    const elapsed = shown ? Number(shown[1]) * 60 + Number(shown[2]) : 0;
    return elapsed >= seconds ? elapsed : null;
  }, { timeout, what: `${seconds} s of recording` });
}

// Bytes of the recordings in progress that have reached the folder.
export function pendingBytes(folder) {
  return readdirSync(folder)
    .filter((name) => name.startsWith(".mirelo-pending-") && name.endsWith(".webm"))
    .reduce((total, name) => total + statSync(`${folder}/${name}`).size, 0);
}

// What a crash or an interrupted write could leave behind in the folder.
export function leftovers(folder) {
  return readdirSync(folder).filter((name) => name.startsWith(".mirelo-pending-") || name.startsWith(".mirelo-recordings.json."));
}

// What ffmpeg complains about while decoding the whole file: nothing for a sound file.
export function decodeErrors(file) {
  const run = spawnSync("ffmpeg", ["-nostdin", "-v", "error", "-i", file, "-f", "null", "-"], { encoding: "utf8" });
  return `${run.stdout}${run.stderr}`.trim();
}

export function probedSeconds(file) {
  const run = spawnSync("ffprobe", ["-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", file], {
    encoding: "utf8",
  });
  return Number(run.stdout.trim());
}
