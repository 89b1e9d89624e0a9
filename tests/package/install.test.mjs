// Kavio as a user gets it: the Debian package built by scripts/package.sh,
// installed with apt into this machine, started from /usr/bin by a new user
// in a session of their own (display, tray host, session bus), quit from the
// tray and purged. Needs root (CI runs as root); it leaves a Kavio that was
// installed before it alone.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { existsSync, lstatSync, mkdirSync, readFileSync, readdirSync, chownSync, rmSync } from "node:fs";
import { join } from "node:path";
import { repoRoot } from "../app/support/app.mjs";
import { VirtualDisplay, sleep, waitFor } from "../app/support/x11.mjs";

const packageName = "mirelo-recorder-desktop";
const appId = "com.dovena.mirelo.recorder";
const isRoot = process.getuid() === 0;
const screen = { width: 1920, height: 1080 };
const trayHeight = 28;
const alreadyInstalled = isInstalled();

function run(file, args, options = {}) {
  return execFileSync(file, args, { encoding: "utf8", stdio: ["ignore", "pipe", "pipe"], ...options });
}

function isInstalled() {
  try {
    return run("dpkg-query", ["-W", "-f=${Status}", packageName]).includes("install ok installed");
  } catch {
    return false; // dpkg-query exits 1 for a package it never saw
  }
}

// Another run on this machine may be installing or purging the package right now.
const apt = (args) => run("apt-get", ["-y", "-q", "-o", "DPkg::Lock::Timeout=300", ...args],
  { env: { ...process.env, DEBIAN_FRONTEND: "noninteractive" }, timeout: 600_000 });

function processesOf(uid) {
  return readdirSync("/proc").filter((entry) => /^\d+$/.test(entry)).flatMap((pid) => {
    try {
      const status = readFileSync(`/proc/${pid}/status`, "utf8");
      if (Number(/^Uid:\s+(\d+)/m.exec(status)[1]) !== uid) return [];
      // Chromium rewrites its helpers' titles into one string; join either form.
      const command = readFileSync(`/proc/${pid}/cmdline`, "utf8").split("\0").filter(Boolean).join(" ");
      return [{ pid: Number(pid), command, seccomp: Number(/^Seccomp:\s+(\d+)/m.exec(status)[1]) }];
    } catch {
      return []; // ended meanwhile
    }
  });
}

function windowProperty(display, id, name) {
  return display.x("xprop", ["-id", id, name]);
}

const skip = !isRoot ? "needs root to install a package and add a user"
  : alreadyInstalled ? `${packageName} is installed on this machine; the test does not touch a real installation`
  : false;

describe("the Debian package", { skip }, () => {
  let deb;
  let files = [];
  const user = `kavio-user-${process.pid}`;
  let uid;
  let display;

  before(() => {
    run(join(repoRoot, "scripts/package.sh"), [], { stdio: ["ignore", "pipe", "inherit"], timeout: 900_000 });
    const folder = join(repoRoot, "build/package");
    deb = join(folder, readdirSync(folder).find((name) => name.startsWith(`${packageName}_`) && name.endsWith(".deb")));
  });

  after(async () => {
    await display?.stop();
    if (uid !== undefined) {
      for (const { pid } of processesOf(uid)) {
        try {
          process.kill(pid, "SIGKILL");
        } catch {
          // already gone
        }
      }
      run("userdel", ["--remove", user], { stdio: "ignore" });
      rmSync(`/run/user/${uid}`, { recursive: true, force: true });
    }
    if (isInstalled()) apt(["purge", packageName]);
  });

  test("holds the executable, its desktop entry, icons from 16 to 512 px, metadata with the screenshots taken, and its dependencies", () => {
    const listed = run("dpkg-deb", ["--contents", deb]);
    for (const path of [
      `./usr/bin/${packageName}`,
      `./usr/share/applications/${appId}.desktop`,
      `./usr/share/metainfo/${appId}.metainfo.xml`,
      `./usr/share/icons/hicolor/scalable/apps/${appId}.svg`,
      ...[16, 22, 24, 32, 48, 64, 128, 256, 512].map((size) => `./usr/share/icons/hicolor/${size}x${size}/apps/${appId}.png`),
      `./usr/share/doc/${packageName}/copyright`,
      `./usr/share/man/man1/${packageName}.1.gz`,
    ]) {
      assert.ok(listed.includes(` ${path}\n`), `${path} in the package`);
    }
    const depends = run("dpkg-deb", ["--field", deb, "Depends"]);
    for (const dependency of ["libqt6webenginecore6-bin", "libqt6webenginewidgets6", "libc6"]) {
      assert.match(depends, new RegExp(`(^|, )${dependency}( |,|$)`), `depends on ${dependency}`);
    }

    const unpacked = run("mktemp", ["-d"]).trim();
    try {
      run("dpkg-deb", ["--extract", deb, unpacked]);
      for (const size of [16, 48, 512]) {
        const icon = join(unpacked, `usr/share/icons/hicolor/${size}x${size}/apps/${appId}.png`);
        assert.equal(run("identify", ["-format", "%w %h", icon]), `${size} ${size}`);
      }
      const metainfo = readFileSync(join(unpacked, `usr/share/metainfo/${appId}.metainfo.xml`), "utf8");
      const images = [...metainfo.matchAll(/<image type="source" width="(\d+)" height="(\d+)">[^<]*\/([^/<]+)<\/image>/g)];
      assert.equal(images.length, 3);
      for (const [, width, height, file] of images) {
        const shot = join(repoRoot, "build/package/screenshots", file);
        assert.equal(run("identify", ["-format", "%w %h", shot]), `${width} ${height}`, `${file} as the metadata says`);
        // A real page, not an empty window: a screenshot of it has many colours.
        assert.ok(Number(run("identify", ["-format", "%k", shot])) > 50, `${file} shows the app`);
      }
    } finally {
      rmSync(unpacked, { recursive: true, force: true });
    }
  });

  test("installs with apt, starts from /usr/bin for a new user with the web engine's sandbox on, shows its window and tray icon, quits, and purges without a trace", async () => {
    apt(["install", deb]);
    assert.ok(isInstalled());
    files = run("dpkg", ["-L", packageName]).split("\n").filter((path) => path && !lstatSync(path).isDirectory());

    run("useradd", ["--create-home", "--shell", "/bin/sh", user]);
    uid = Number(run("id", ["-u", user]));
    const runtime = `/run/user/${uid}`;
    mkdirSync(runtime, { recursive: true, mode: 0o700 });
    chownSync(runtime, uid, uid);
    const home = `/home/${user}`;

    display = await VirtualDisplay.start({ ...screen, windowManager: true });
    display.spawnHelper("trayer", ["--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width", "120",
      "--heighttype", "pixel", "--height", String(trayHeight), "--SetDockType", "true"]);
    const desktopEntry = readFileSync(`/usr/share/applications/${appId}.desktop`, "utf8");
    const command = /^Exec=(\S+)/m.exec(desktopEntry)[1];
    assert.equal(command, packageName);
    // What a login gives a user: their own environment, a runtime folder and a session bus.
    const app = spawn("runuser", ["-u", user, "--", "env", "-i", `HOME=${home}`, `USER=${user}`, `LOGNAME=${user}`,
      "SHELL=/bin/sh", "PATH=/usr/local/bin:/usr/bin:/bin", "LANG=C.UTF-8", `DISPLAY=${display.name}`,
      `XDG_RUNTIME_DIR=${runtime}`, "dbus-run-session", "--", command], { stdio: ["ignore", "pipe", "pipe"], cwd: "/" });
    let output = "";
    app.stdout.on("data", (chunk) => (output += chunk));
    app.stderr.on("data", (chunk) => (output += chunk));
    const exited = new Promise((resolve) => app.on("exit", (code, signal) => resolve({ code, signal })));

    const wmClass = /^StartupWMClass=(.+)$/m.exec(desktopEntry)[1];
    const mainWindow = await waitFor(async () => {
      for (const id of await display.windowIds(wmClass, { onlyVisible: true })) {
        if ((await display.windowInfo(id)).title === "Kavio") return id;
      }
      return null;
    }, { timeout: 60_000, what: `the main window (app output: ${output.slice(-400)})` });
    assert.match(await windowProperty(display, mainWindow, "WM_CLASS"), new RegExp(`"${wmClass}"$`));
    // The page sets up the tray, so its icon in the tray also shows that the page runs.
    const trayIcon = await waitFor(async () => {
      for (const id of await display.windowIds(wmClass, { onlyVisible: true })) {
        const info = await display.windowInfo(id);
        if (info.width <= 32 && info.height <= 32 && info.y >= screen.height - trayHeight) return info;
      }
      return null;
    }, { timeout: 30_000, what: "the tray icon in the tray" });

    const ownProcesses = processesOf(uid);
    assert.ok(ownProcesses.some((entry) => entry.command === command),
      `the app runs as ${user}: ${JSON.stringify(ownProcesses.map((entry) => entry.command))}`);
    const renderers = ownProcesses.filter((entry) => entry.command.includes(" --type=renderer "));
    assert.ok(renderers.length > 0, "the pages have their renderer processes");
    for (const renderer of renderers) {
      assert.equal(renderer.seccomp, 2, `renderer ${renderer.pid} runs under its seccomp filter`);
      assert.ok(!renderer.command.includes("--no-sandbox"), `renderer ${renderer.pid} is not told to skip the sandbox`);
    }
    assert.ok(existsSync(join(home, "Videos/Mirelo")), "the default save folder is made in the user's home");
    assert.equal(lstatSync(join(home, "Videos/Mirelo")).uid, uid);

    // "Quit Kavio" is the tray menu's last item: Up from the opened menu reaches it.
    await display.openTrayMenu(wmClass, trayIcon);
    await sleep(300);
    await display.x("xdotool", ["key", "Up"]);
    await sleep(200);
    await display.x("xdotool", ["key", "Return"]);
    const exit = await Promise.race([exited, sleep(30_000).then(() => "still running")]);
    assert.deepEqual(exit, { code: 0, signal: null }, output.slice(-800));

    apt(["purge", packageName]);
    assert.ok(!isInstalled());
    assert.deepEqual(files.filter((path) => existsSync(path)), [], "every file of the package is gone");
    const leftovers = run("find", ["/usr", "-name", `*${packageName}*`, "-o", "-name", `${appId}*`]).trim();
    assert.equal(leftovers, "", "nothing of the app is left in /usr");
  });
});
