// Starts the real app (the built executable) on a virtual display with a
// home folder of its own, and connects to its three pages.
import { spawn } from "node:child_process";
import { mkdtempSync, mkdirSync, writeFileSync, chmodSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { listPageTargets, PageSession } from "./cdp.mjs";
import { waitFor } from "./x11.mjs";

export const repoRoot = resolve(new URL("../../..", import.meta.url).pathname);
export const appBinary = process.env.KAVIO_APP_BINARY ?? join(repoRoot, "build", "mirelo-recorder-desktop");

// A free port below the kernel's ephemeral range (32768 and up): a port the
// kernel handed out here could be handed out again to the app's own loopback
// listener before the web engine takes it for remote debugging.
async function freePort() {
  for (;;) {
    const port = 20_000 + Math.floor(Math.random() * 12_000);
    const free = await new Promise((resolveFree) => {
      const server = createServer();
      server.once("error", () => resolveFree(false));
      server.listen(port, "127.0.0.1", () => server.close(() => resolveFree(true)));
    });
    if (free) return port;
  }
}

// A home folder with its own XDG folders and a stand-in browser that records
// what the opener hands it.
export function makeHome() {
  const home = mkdtempSync(join(tmpdir(), "kavio-app-home-"));
  for (const folder of ["Videos", "Documents", ".local/share", ".cache", ".config"]) {
    mkdirSync(join(home, folder), { recursive: true });
  }
  const openedLog = join(home, "opened.log");
  const browser = join(home, "fake-browser.sh");
  writeFileSync(browser, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${openedLog}'\n`);
  chmodSync(browser, 0o755);
  // Registered as the user's web browser the way desktops do it, so xdg-open
  // picks it over any browser installed on the machine.
  mkdirSync(join(home, ".local/share/applications"), { recursive: true });
  writeFileSync(join(home, ".local/share/applications/kavio-test-browser.desktop"),
    `[Desktop Entry]\nType=Application\nName=Test browser\nExec=${browser} %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n`);
  writeFileSync(join(home, ".config/mimeapps.list"),
    "[Default Applications]\nx-scheme-handler/http=kavio-test-browser.desktop\nx-scheme-handler/https=kavio-test-browser.desktop\n" +
    "x-scheme-handler/mailto=kavio-test-browser.desktop\n");
  return { home, openedLog, browser };
}

export class RunningApp {
  static async start(display, { home = makeHome(), env = {} } = {}) {
    const port = await freePort();
    const appEnv = {
      ...process.env,
      DISPLAY: display.name,
      HOME: home.home,
      XDG_DATA_HOME: join(home.home, ".local/share"),
      XDG_CACHE_HOME: join(home.home, ".cache"),
      XDG_CONFIG_HOME: join(home.home, ".config"),
      XDG_CURRENT_DESKTOP: "",
      BROWSER: home.browser,
      QTWEBENGINE_REMOTE_DEBUGGING: String(port),
      QTWEBENGINE_CHROMIUM_FLAGS:
        "--use-fake-device-for-media-stream --use-fake-ui-for-media-stream --disable-gpu --disable-background-networking",
      ...env,
    };
    const child = spawn(appBinary, [], { stdio: ["ignore", "pipe", "pipe"], env: appEnv });
    const app = new RunningApp(child, port, home, appEnv);
    try {
      await app.connect();
    } catch (error) {
      // A half-started app would keep the test file from ever ending.
      await app.stop();
      throw error;
    }
    return app;
  }

  constructor(child, port, home, env) {
    this.child = child;
    this.env = env; // what a second start in the same session is given
    this.port = port;
    this.home = home;
    this.output = "";
    this.pages = new Map();
    child.stdout.on("data", (chunk) => (this.output += chunk));
    child.stderr.on("data", (chunk) => (this.output += chunk));
    this.exited = new Promise((resolveExit) => child.on("exit", (code, signal) => resolveExit({ code, signal })));
  }

  // Waits until each of the three pages has its bridge and its channel up.
  async connect() {
    const targets = await waitFor(
      async () => {
        const pages = await listPageTargets(this.port);
        return pages.length === 3 ? pages : null;
      },
      { timeout: 30_000, what: `three pages (app output: ${this.output.slice(-400)})` },
    );
    for (const target of targets) {
      const session = await PageSession.connect(target.webSocketDebuggerUrl);
      const label = await waitFor(
        () => session.evaluate("window.__KAVIO_BRIDGE__ ? window.__KAVIO_BRIDGE__.invoke('get_platform').then(() => window.__KAVIO_BRIDGE__.label) : null"),
        { what: "the page bridge" },
      );
      this.pages.set(label, session);
    }
  }

  // A page whose renderer died and was loaded again has a new session.
  async reconnect(label) {
    this.pages.get(label)?.close();
    const session = await waitFor(async () => {
      for (const target of await listPageTargets(this.port)) {
        const candidate = await PageSession.connect(target.webSocketDebuggerUrl);
        const found = await candidate
          .evaluate("window.__KAVIO_BRIDGE__ ? window.__KAVIO_BRIDGE__.invoke('get_platform').then(() => window.__KAVIO_BRIDGE__.label) : null")
          .catch(() => null);
        if (found === label) return candidate;
        candidate.close();
      }
      return null;
    }, { timeout: 30_000, what: `the ${label} page again` });
    this.pages.set(label, session);
    return session;
  }

  page(label) {
    const session = this.pages.get(label);
    if (!session) throw new Error(`no page for window ${label}`);
    return session;
  }

  invoke(label, command, args = {}) {
    return this.page(label).call("return window.__KAVIO_BRIDGE__.invoke(args.command, args.args);", { command, args });
  }

  async stop() {
    for (const session of this.pages.values()) session.close();
    if (this.child.exitCode === null && this.child.signalCode === null) {
      this.child.kill("SIGTERM");
      const timer = setTimeout(() => this.child.kill("SIGKILL"), 5_000);
      await this.exited;
      clearTimeout(timer);
    }
  }
}
