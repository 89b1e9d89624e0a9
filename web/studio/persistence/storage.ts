// Everything the project controller needs from storage, in one object so that
// tests can hand it a failing or slow stand-in.
import type { Chapter, StudioProject } from "../model/types";
import type { StoredProject } from "../model/project";
import { deleteMedia, listMedia, storeMedia, type StoredMedia } from "./media";
import { loadOrCreateProject, saveProject } from "./projects";

export interface StudioStorage {
  loadOrCreateProject(recordingId: string, duration: number, chapters: readonly Chapter[]): Promise<StoredProject>;
  saveProject(project: StudioProject): Promise<void>;
  storeMedia(record: StoredMedia): Promise<void>;
  listMedia(recordingId: string): Promise<StoredMedia[]>;
  deleteMedia(id: string): Promise<void>;
}

export const indexedDbStudioStorage: StudioStorage = {
  loadOrCreateProject,
  saveProject: (project) => saveProject(project),
  storeMedia,
  listMedia,
  deleteMedia,
};
