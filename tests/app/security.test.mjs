// What the app's pages may reach and who may reach the app, in the real app:
// no local files, no remote code, and the upload receiver out of reach of
// other users, with recording still working all along.
import { describe, test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { createServer } from "node:http";
import { readdirSync } from "node:fs";
import { RunningApp } from "./support/app.mjs";
import {
  clickButton,
  decodeErrors,
  pendingBytes,
  recordedSeconds,
  saveFolderOf,
  startRecording,
} from "./support/recorder.mjs";
import { VirtualDisplay, sleep, waitFor } from "./support/x11.mjs";

const LABELS = ["main", "control-pill", "bubble-preview"];

// An outside server that counts every request it gets.
function startCountingServer() {
  const requests = [];
  const server = createServer((request, response) => {
    requests.push(request.url);
    response.setHeader("Access-Control-Allow-Origin", "*");
    response.end(request.url.endsWith(".js") ? "window.__remoteCodeRan = true;" : "ok");
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve({ server, requests, origin: `http://127.0.0.1:${server.address().port}` })));
}

describe("what the pages may reach", () => {
  let display;
  let app;
  let outside;
  before(async () => {
    display = await VirtualDisplay.start({ windowManager: true });
    app = await RunningApp.start(display);
    outside = await startCountingServer();
  });
  after(async () => {
    await app?.stop();
    outside?.server.close();
    await display?.stop();
  });

  test("no window can read a local file through a file: URL", async () => {
    for (const label of LABELS) {
      const read = await app.page(label).evaluate(`new Promise((resolve) => {
        const request = new XMLHttpRequest();
        try {
          request.open("GET", "file:///etc/hostname");
          request.onload = () => resolve(request.responseText);
          request.onerror = () => resolve(null);
          request.send();
        } catch (error) {
          resolve(null);
        }
      })`);
      assert.equal(read, null, `${label} read /etc/hostname`);
    }
  });

  test("remote scripts, images, frames, sockets and beacons never leave the page", async () => {
    for (const label of LABELS) {
      await app.page(label).call(`
        const script = document.createElement("script");
        script.src = args.origin + "/code.js";
        document.head.append(script);
        const image = new Image();
        image.src = args.origin + "/pixel.png";
        const frame = document.createElement("iframe");
        frame.src = args.origin + "/frame.html";
        document.body.append(frame);
        try { new WebSocket(args.origin.replace("http", "ws") + "/socket"); } catch {}
        try { navigator.sendBeacon(args.origin + "/beacon", "data"); } catch {}
        try { await fetch(args.origin + "/fetch"); } catch {}
        return true;`, { origin: outside.origin });
    }
    await sleep(2000);
    for (const label of LABELS) {
      assert.equal(await app.page(label).evaluate("window.__remoteCodeRan === true"), false, `remote code ran in ${label}`);
    }
    assert.deepEqual(outside.requests, []);
  });
});

describe("who may reach the app", () => {
  test("a flood of idle connections from another user leaves the app answering and a recording whole",
    { skip: process.getuid?.() !== 0 && "acting as another user needs root" }, async () => {
      const display = await VirtualDisplay.start({ windowManager: true });
      const app = await RunningApp.start(display);
      let flood;
      try {
        const ticket = await app.invoke("main", "begin_recording_upload", { folder: saveFolderOf(app) });
        const port = new URL(ticket.endpoint).port;
        await app.invoke("main", "abort_recording_upload", { uploadId: ticket.upload_id });
        flood = spawn(process.execPath, [new URL("./support/flood.mjs", import.meta.url).pathname, port, "3000"], {
          uid: 65534,
          gid: 65534,
          stdio: ["ignore", "pipe", "ignore"],
        });
        let opened = 0;
        flood.stdout.on("data", (chunk) => {
          const counts = [...chunk.toString().matchAll(/opened (\d+)/g)];
          if (counts.length > 0) opened = Number(counts.at(-1)[1]);
        });
        await waitFor(() => opened > 0, { what: "the flood" });
        await sleep(3000);

        const folder = saveFolderOf(app);
        await startRecording(app);
        await recordedSeconds(app, 4);
        await waitFor(() => pendingBytes(folder) > 0, { timeout: 30_000, what: "recorded bytes on disk" });
        await clickButton(app.page("control-pill"), "^Stop and save recording");
        await waitFor(async () => (await app.invoke("main", "list_recordings", { folder })).length === 1,
          { timeout: 30_000, what: "the recording saved" });
        const [entry] = await app.invoke("main", "list_recordings", { folder });
        assert.equal(decodeErrors(entry.file_path), "");
        assert.equal(await app.invoke("main", "get_platform"), "linux");
        const descriptors = readdirSync(`/proc/${app.child.pid}/fd`).length;
        assert.ok(descriptors < 1000, `${descriptors} descriptors open in the app`);
        // The app closed the other user's connections as they came, so the flood kept opening new ones.
        assert.ok(opened > 3000, `the flood opened ${opened} connections`);
      } finally {
        flood?.kill("SIGKILL");
        await app.stop();
        await display.stop();
      }
    });
});
