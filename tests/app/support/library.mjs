// A save folder with a large library already in it: `count` recordings, each
// a hard link to one small real WebM, listed in an index as the host writes it.
import { linkSync, mkdirSync, writeFileSync, copyFileSync } from "node:fs";
import { join } from "node:path";
import { repoRoot } from "./app.mjs";

const fixture = join(repoRoot, "tests/cpp/media/fixtures/chromium-mediarecorder.webm");

export function makeLibrary(folder, count) {
  mkdirSync(folder, { recursive: true, mode: 0o700 });
  const original = join(folder, ".original.webm");
  copyFileSync(fixture, original);
  const entries = [];
  const start = Date.UTC(2026, 0, 1);
  for (let index = 0; index < count; index += 1) {
    const fileName = `Take ${index}.webm`;
    linkSync(original, join(folder, fileName));
    entries.push({
      id: `take-${index}`,
      name: `Take ${index}`,
      file_name: fileName,
      file_path: join(folder, fileName),
      duration: "00:02",
      size_mb: "0.1",
      // One a minute, so the newest (the last made) lists first.
      date: new Date(start + index * 60_000).toISOString(),
      chapters: [],
    });
  }
  writeFileSync(join(folder, ".mirelo-recordings.json"), JSON.stringify(entries, null, 2), { mode: 0o600 });
  return entries;
}
