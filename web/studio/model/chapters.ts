import { newId } from "./ids";
import { sortChapters } from "./project";
import type { Chapter, StudioProject } from "./types";

export function addChapter(project: StudioProject, time: number, label: string): StudioProject {
  const chapter: Chapter = { id: newId(), label, time: Math.max(0, time) };
  return { ...project, chapters: sortChapters([...project.chapters, chapter]) };
}

export function updateChapter(project: StudioProject, id: string, patch: Partial<Omit<Chapter, "id">>): StudioProject {
  if (!project.chapters.some((chapter) => chapter.id === id)) return project;
  const patched = project.chapters.map((chapter) => {
    if (chapter.id !== id) return chapter;
    const merged = { ...chapter, ...patch };
    // A chapter before the recording's start has nowhere to point.
    return patch.time === undefined ? merged : { ...merged, time: Math.max(0, patch.time) };
  });
  return { ...project, chapters: sortChapters(patched) };
}

export function removeChapter(project: StudioProject, id: string): StudioProject {
  const chapters = project.chapters.filter((chapter) => chapter.id !== id);
  return chapters.length === project.chapters.length ? project : { ...project, chapters };
}
