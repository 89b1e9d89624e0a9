// Debian's Chromium with fake camera, microphone and an auto-accepted screen
// picker, driven through playwright-core from the front end's node_modules.
import { createRequire } from "node:module";
import path from "node:path";
import { webDir } from "./harnessBuild.mjs";

const require = createRequire(path.join(webDir, "package.json"));

export const CHROMIUM_ARGS = [
  "--no-sandbox",
  "--use-fake-device-for-media-stream",
  "--use-fake-ui-for-media-stream",
  "--auto-select-desktop-capture-source=Entire",
  "--disable-gpu",
  "--disable-background-networking",
  "--disable-component-update",
  "--no-first-run",
];

export async function launchChromium() {
  const { chromium } = require("playwright-core");
  return chromium.launch({ executablePath: "/usr/bin/chromium", headless: true, args: CHROMIUM_ARGS });
}
