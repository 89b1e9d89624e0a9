// Undo history. Projects are never mutated (every operation builds new objects
// for what it changes and shares the rest), so a snapshot can hold the
// project's own lists and blocks instead of deep copies: an entry costs a few
// references plus whatever the edit actually replaced.
import type { HistorySnapshot, StudioProject } from "./types";

export const HISTORY_CAPACITY = 60;

export interface History {
  readonly entries: readonly HistorySnapshot[];
  /** The entry at the pointer always matches the live project. */
  readonly pointer: number;
}

export function snapshotOf(project: StudioProject): HistorySnapshot {
  return {
    segments: project.segments,
    volume: project.volume,
    muted: project.muted,
    effects: project.effects,
    transform: project.transform,
    transition: project.transition,
    audio: project.audio,
    adjust: project.adjust,
    mediaAssets: project.mediaAssets,
    mediaLayers: project.mediaLayers,
    textLayers: project.textLayers,
    elementLayers: project.elementLayers,
    annotationLayers: project.annotationLayers,
    captions: project.captions,
    chapters: project.chapters,
  };
}

/** The live project with a snapshot's fields, marked as changed now. */
export function applySnapshot(project: StudioProject, snapshot: HistorySnapshot, now: number): StudioProject {
  return { ...project, ...snapshot, updatedAt: now };
}

export function startHistory(project: StudioProject): History {
  return { entries: [snapshotOf(project)], pointer: 0 };
}

/** Drops any redo steps, appends the state after the edit and forgets the oldest beyond capacity. */
export function recordEdit(history: History, project: StudioProject): History {
  const entries = [...history.entries.slice(0, history.pointer + 1), snapshotOf(project)];
  const kept = entries.length > HISTORY_CAPACITY ? entries.slice(entries.length - HISTORY_CAPACITY) : entries;
  return { entries: kept, pointer: kept.length - 1 };
}

/**
 * Changes fields of the entry at the pointer without making a step of it, for
 * corrections that come from outside the user's edits (files found missing in
 * storage) and must survive undo and redo.
 */
export function reviseCurrent(history: History, revision: Partial<HistorySnapshot>): History {
  const entries = [...history.entries];
  entries[history.pointer] = { ...entries[history.pointer], ...revision };
  return { entries, pointer: history.pointer };
}

/** Whether the project holds changes that no entry records yet (a drag in progress). */
export function differsFromCurrent(history: History, project: StudioProject): boolean {
  const entry = currentEntry(history);
  return (Object.keys(entry) as (keyof HistorySnapshot)[]).some((field) => entry[field] !== project[field]);
}

export function canUndo(history: History): boolean {
  return history.pointer > 0;
}

export function canRedo(history: History): boolean {
  return history.pointer < history.entries.length - 1;
}

export function stepBack(history: History): History {
  return canUndo(history) ? { ...history, pointer: history.pointer - 1 } : history;
}

export function stepForward(history: History): History {
  return canRedo(history) ? { ...history, pointer: history.pointer + 1 } : history;
}

export function currentEntry(history: History): HistorySnapshot {
  return history.entries[history.pointer];
}
