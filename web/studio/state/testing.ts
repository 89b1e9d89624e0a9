// Stand-ins for the store's storage, so tests can watch writes and hold back
// or fail single operations.
import { createProject, type StoredProject } from "../model/project";
import type { StudioProject } from "../model/types";
import type { StoredMedia } from "../persistence/media";
import type { StudioStorage } from "../persistence/storage";
import { StudioProjectStore } from "./studioProjectStore";
import type { StudioRecording } from "./types";

export interface MemoryStorage extends StudioStorage {
  readonly projects: Map<string, StoredProject>;
  readonly media: StoredMedia[];
  readonly saved: StudioProject[];
}

export function memoryStorage(overrides: Partial<StudioStorage> = {}): MemoryStorage {
  const projects = new Map<string, StoredProject>();
  const media: StoredMedia[] = [];
  const saved: StudioProject[] = [];
  return {
    projects,
    media,
    saved,
    async loadOrCreateProject(recordingId, duration, chapters) {
      const stored = projects.get(recordingId);
      if (stored?.segments?.length) return stored;
      const created = createProject(recordingId, duration, chapters);
      projects.set(recordingId, created);
      return created;
    },
    async saveProject(project) {
      saved.push(project);
      projects.set(project.recordingId, project);
    },
    async storeMedia(record) {
      media.push(record);
    },
    async listMedia(recordingId) {
      return media.filter((record) => record.recordingId === recordingId);
    },
    async deleteMedia(id) {
      const index = media.findIndex((record) => record.id === id);
      if (index >= 0) media.splice(index, 1);
    },
    ...overrides,
  };
}

export function makeRecording(overrides: Partial<StudioRecording> = {}): StudioRecording {
  return { id: "rec-1", duration: "00:10", chapters: [], ...overrides };
}

/** A store over the given storage, opened and loaded. */
export async function openStore(
  storage: StudioStorage = memoryStorage(),
  recording: StudioRecording = makeRecording(),
): Promise<StudioProjectStore> {
  const store = new StudioProjectStore(recording, { storage });
  await store.open();
  return store;
}

/** A promise with its settle functions, to hold a storage answer back. */
export function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}
