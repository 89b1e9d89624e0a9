// The real X server under the tests: an Xvfb of our own, optionally a window
// manager and a compositor, and queries about the app's windows.
import { execFile, spawn } from "node:child_process";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";

const run = promisify(execFile);

export async function command(file, args, options = {}) {
  const { stdout } = await run(file, args, { env: { ...process.env, ...options.env }, timeout: 20_000 });
  return stdout.trim();
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export async function waitFor(check, { timeout = 20_000, interval = 100, what = "condition" } = {}) {
  const deadline = Date.now() + timeout;
  let lastError;
  while (Date.now() < deadline) {
    try {
      const value = await check();
      if (value) return value;
    } catch (error) {
      lastError = error;
    }
    await sleep(interval);
  }
  throw new Error(`timed out waiting for ${what}${lastError ? `: ${lastError.message}` : ""}`);
}

export class VirtualDisplay {
  static async start({ width = 1920, height = 1080, windowManager = true, compositor = false } = {}) {
    for (let attempt = 0; attempt < 20; attempt += 1) {
      const number = 100 + Math.floor(Math.random() * 800);
      const server = spawn("Xvfb", [`:${number}`, "-screen", "0", `${width}x${height}x24`, "-nolisten", "tcp"], {
        stdio: "ignore",
      });
      const display = new VirtualDisplay(`:${number}`, server);
      try {
        await waitFor(() => command("xdpyinfo", ["-display", display.name]).then(() => true), {
          timeout: 5_000,
          what: "Xvfb",
        });
      } catch {
        server.kill("SIGKILL");
        continue;
      }
      if (windowManager) await display.startWindowManager();
      if (compositor) display.spawnHelper("xcompmgr", []);
      return display;
    }
    throw new Error("could not start Xvfb");
  }

  constructor(name, server) {
    this.name = name;
    this.server = server;
    this.helpers = [];
  }

  // openbox now and then dies early on a freshly started server; a second
  // start has always come up.
  async startWindowManager() {
    for (let attempt = 1; ; attempt += 1) {
      const manager = this.spawnHelper("openbox", ["--sm-disable"]);
      try {
        await waitFor(() => this.x("xprop", ["-root", "_NET_SUPPORTING_WM_CHECK"]).then((out) => out.includes("window id")), {
          timeout: 10_000,
          what: "window manager",
        });
        return;
      } catch (error) {
        manager.kill("SIGKILL");
        if (attempt === 3) throw error;
      }
    }
  }

  spawnHelper(file, args) {
    const child = spawn(file, args, { stdio: "ignore", env: { ...process.env, DISPLAY: this.name } });
    this.helpers.push(child);
    return child;
  }

  x(file, args) {
    return command(file, args, { env: { DISPLAY: this.name } });
  }

  async windowIds(className, { onlyVisible = false } = {}) {
    const args = ["search", ...(onlyVisible ? ["--onlyvisible"] : []), "--class", className];
    try {
      return (await this.x("xdotool", args)).split("\n").filter(Boolean);
    } catch {
      return []; // xdotool exits 1 when nothing matches
    }
  }

  // The window of `className` titled `title`, or null.
  async windowIdByTitle(className, title, { onlyVisible = false } = {}) {
    for (const id of await this.windowIds(className, { onlyVisible })) {
      if ((await this.windowInfo(id)).title === title) return id;
    }
    return null;
  }

  // Watches whether two windows are on screen, each sample taken at one
  // moment (kavio_x11_map_watch). Resolves once the watch runs, with `samples`:
  // a promise of [{ at, first, second }] for the first sample and each change,
  // ending once both reached `until` (a short while later) or after `timeout`.
  async watchOnScreen(firstId, secondId, until, { timeout = 5_000 } = {}) {
    const tool = fileURLToPath(new URL("../../../build/tests/app/tools/kavio_x11_map_watch", import.meta.url));
    const child = spawn(tool, [firstId, secondId, until.first ? "1" : "0", until.second ? "1" : "0", String(timeout)], {
      stdio: ["ignore", "pipe", "pipe"],
      env: { ...process.env, DISPLAY: this.name },
    });
    let output = "";
    let errors = "";
    let announceStart;
    const started = new Promise((resolve) => (announceStart = resolve));
    child.stdout.on("data", (chunk) => {
      output += chunk;
      if (output.includes("\n")) announceStart();
    });
    child.stderr.on("data", (chunk) => (errors += chunk));
    const samples = new Promise((resolve, reject) => {
      child.on("error", reject);
      child.on("exit", (code) => {
        announceStart();
        const parsed = output.trim().split("\n").filter(Boolean).map((line) => {
          const [at, first, second] = line.split(" ").map(Number);
          return { at, first: first === 1, second: second === 1 };
        });
        if (code === 0) resolve(parsed);
        else reject(new Error(`the windows never reached ${JSON.stringify(until)} (exit ${code}${errors ? `: ${errors.trim()}` : ""}); seen: ${JSON.stringify(parsed)}`));
      });
    });
    // Awaited by the caller later; a failure before then is not unhandled.
    samples.catch(() => {});
    await started;
    return { samples };
  }

  // xwininfo walks up to the window's frame; a manager that drops the frame of
  // a window being hidden meanwhile makes that walk fail though the window
  // itself is still there, so such a failure is asked again.
  async windowInfo(id) {
    for (let attempt = 1; ; attempt += 1) {
      try {
        return await this.windowInfoOnce(id);
      } catch (error) {
        const badWindow = /Bad Window: (0x[0-9a-f]+)/i.exec(String(error.message))?.[1];
        if (attempt >= 3 || !badWindow || Number(badWindow) === Number(id)) throw error;
      }
    }
  }

  async windowInfoOnce(id) {
    const info = await this.x("xwininfo", ["-id", id]);
    const field = (name) => Number(new RegExp(`${name}:\\s+(-?\\d+)`).exec(info)?.[1]);
    return {
      id,
      title: /xwininfo: Window id: \S+ "(.*)"/.exec(info)?.[1] ?? "",
      x: field("Absolute upper-left X"),
      y: field("Absolute upper-left Y"),
      width: field("Width"),
      height: field("Height"),
      mapped: /Map State: IsViewable/.test(info),
    };
  }

  // Right-clicks a tray icon (from windowInfo) and waits for its menu: a popup
  // window of the same class, taller and narrower than the app's windows.
  async openTrayMenu(className, trayIcon) {
    await this.x("xdotool", ["mousemove", "--sync", String(trayIcon.x + 8), String(trayIcon.y + 8), "click", "3"]);
    await waitFor(async () => {
      for (const id of await this.windowIds(className, { onlyVisible: true })) {
        const info = await this.windowInfo(id);
        if (info.title !== "Kavio" && info.height > 120 && info.width > 150 && info.width < 440) return true;
      }
      return false;
    }, { what: "the tray menu" });
  }

  async screenshot(path) {
    await this.x("import", ["-window", "root", path]);
  }

  async stop() {
    for (const child of this.helpers) child.kill("SIGTERM");
    this.server.kill("SIGTERM");
    await sleep(100);
  }
}
