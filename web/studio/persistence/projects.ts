import { createProject, type StoredProject } from "../model/project";
import type { Chapter, StudioProject } from "../model/types";
import { PROJECT_STORE, runTransaction } from "./database";

export async function readProject(recordingId: string): Promise<StoredProject | null> {
  const record = await runTransaction<StoredProject | undefined>(PROJECT_STORE, "readonly", (store) =>
    store.get(recordingId),
  );
  return record ?? null;
}

/** Writes the project as held in memory, stamped with the time of the write. */
export async function saveProject(project: StudioProject, now: number = Date.now()): Promise<void> {
  await runTransaction(PROJECT_STORE, "readwrite", (store) => store.put({ ...project, updatedAt: now }));
}

/**
 * The stored record of a recording's project, or a new project saved for it
 * when there is none or the stored one has no segment left to play.
 */
export async function loadOrCreateProject(
  recordingId: string,
  duration: number,
  chapters: readonly Chapter[],
): Promise<StoredProject> {
  const stored = await readProject(recordingId);
  if (stored && stored.segments && stored.segments.length > 0) return stored;
  const now = Date.now();
  const created = createProject(recordingId, duration, chapters, now);
  await saveProject(created, now);
  return created;
}
