// Plays the Kavio host for the harness page: serves the built page, answers
// the recordings commands the recorder uses, and receives the recording's bytes
// on a loopback upload endpoint, writing them into the save folder as they come.
import { createServer } from "node:http";
import { appendFile, readFile, rename, rm, writeFile } from "node:fs/promises";
import { randomBytes } from "node:crypto";
import path from "node:path";

const INDEX_FILE = ".mirelo-recordings.json";
const CONTENT_TYPES = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css" };

/** The page's `window.__KAVIO_BRIDGE__`: every command is a POST to this server. */
export const BRIDGE_SCRIPT = `
  window.__KAVIO_BRIDGE__ = {
    label: "main",
    invoke(command, args = {}) {
      return fetch("/invoke/" + command, { method: "POST", body: JSON.stringify(args) })
        .then((response) => response.json())
        .then((answer) => (answer.ok ? answer.result : Promise.reject(answer.error)));
    },
    listen() { return () => {}; },
    async emit() {},
    async emitTo() {},
    fileUrl(path) { return "/files?path=" + encodeURIComponent(path); },
  };
`;

async function readBody(request) {
  const parts = [];
  for await (const part of request) parts.push(part);
  return Buffer.concat(parts);
}

export async function startHostServer({ siteDir, saveFolder }) {
  const secret = randomBytes(16).toString("hex");
  /** upload id -> { pendingPath, size, slices } */
  const uploads = new Map();
  const finished = [];
  let nextUploadId = 1;
  let origin = "";

  async function readIndex() {
    try {
      return JSON.parse(await readFile(path.join(saveFolder, INDEX_FILE), "utf8"));
    } catch {
      return [];
    }
  }

  const commands = {
    async begin_recording_upload({ folder }) {
      const uploadId = `u${nextUploadId++}`;
      const pendingPath = path.join(folder, `.${uploadId}.kavio-pending`);
      await writeFile(pendingPath, "");
      uploads.set(uploadId, { pendingPath, size: 0, slices: 0 });
      return { upload_id: uploadId, endpoint: `${origin}/upload/${uploadId}`, secret };
    },
    async finish_recording_upload({ uploadId, folder, id, name, duration, sizeMb, date, chapters }) {
      const upload = uploads.get(uploadId);
      if (!upload) throw `unknown upload ${uploadId}`;
      const fileName = `${String(name).replace(/[^\w .-]+/g, "-")}.webm`;
      const filePath = path.join(folder, fileName);
      await rename(upload.pendingPath, filePath);
      uploads.delete(uploadId);
      const entry = { id, name, file_name: fileName, file_path: filePath, duration, size_mb: sizeMb, date, chapters };
      await writeFile(path.join(folder, INDEX_FILE), JSON.stringify([entry, ...(await readIndex())], null, 2));
      finished.push({ ...entry, slices: upload.slices, bytes: upload.size });
      // The real host also gives the file its duration and cues here; what
      // these tests check is Chromium's own recording, so it is kept as is
      // and reported as finished.
      return { ...entry, finalized: true, finalize_error: "" };
    },
    async update_recording_upload({ uploadId }) {
      if (!uploads.has(uploadId)) throw `unknown upload ${uploadId}`;
      return null;
    },
    async abort_recording_upload({ uploadId }) {
      const upload = uploads.get(uploadId);
      uploads.delete(uploadId);
      if (upload) await rm(upload.pendingPath, { force: true });
      return null;
    },
    list_recordings: () => readIndex(),
  };

  async function receiveSlice(request, response, uploadId, offset) {
    const upload = uploads.get(uploadId);
    if (request.headers["x-kavio-secret"] !== secret) return reply(response, 403, "bad secret");
    if (!upload) return reply(response, 404, "unknown upload");
    if (offset !== upload.size) return reply(response, 409, `expected offset ${upload.size}`);
    const body = await readBody(request);
    await appendFile(upload.pendingPath, body);
    upload.size += body.length;
    upload.slices += 1;
    reply(response, 200, "");
  }

  function reply(response, status, body, type = "text/plain") {
    response.writeHead(status, { "Content-Type": type });
    response.end(body);
  }

  const server = createServer(async (request, response) => {
    try {
      const url = new URL(request.url, origin);
      const upload = url.pathname.match(/^\/upload\/(\w+)$/);
      if (request.method === "POST" && upload) {
        return await receiveSlice(request, response, upload[1], Number(url.searchParams.get("offset")));
      }
      const invoke = url.pathname.match(/^\/invoke\/(\w+)$/);
      if (request.method === "POST" && invoke) {
        const args = JSON.parse((await readBody(request)).toString() || "{}");
        const command = commands[invoke[1]];
        try {
          if (!command) throw `unknown command ${invoke[1]}`;
          return reply(response, 200, JSON.stringify({ ok: true, result: (await command(args)) ?? null }), "application/json");
        } catch (error) {
          return reply(response, 200, JSON.stringify({ ok: false, error: String(error) }), "application/json");
        }
      }
      if (url.pathname === "/favicon.ico") return reply(response, 204, "");
      const file = path.join(siteDir, url.pathname === "/" ? "index.html" : path.normalize(url.pathname));
      if (!file.startsWith(siteDir)) return reply(response, 403, "");
      const body = await readFile(file).catch(() => null);
      if (!body) return reply(response, 404, "");
      reply(response, 200, body, CONTENT_TYPES[path.extname(file)] ?? "application/octet-stream");
    } catch (error) {
      reply(response, 500, String(error));
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  return {
    origin,
    finished,
    pendingUploads: () => uploads.size,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
