import {
  DEFAULT_ADJUST,
  DEFAULT_AUDIO,
  DEFAULT_EFFECTS,
  DEFAULT_TRANSFORM,
  DEFAULT_TRANSITION,
  MIN_SEGMENT_LENGTH,
} from "./defaults";
import { newId } from "./ids";
import type { Caption, Chapter, HistorySnapshot, RecordingChapter, Segment, StudioProject } from "./types";

/**
 * A project record as storage may hold it: records written before a field
 * existed lack it, so every field but the key is optional and every setting
 * block may be partial.
 */
export interface StoredProject {
  readonly recordingId: string;
  readonly segments?: readonly Segment[];
  readonly volume?: number;
  readonly muted?: boolean;
  readonly effects?: Partial<StudioProject["effects"]>;
  readonly transform?: Partial<StudioProject["transform"]>;
  readonly transition?: Partial<StudioProject["transition"]>;
  readonly audio?: Partial<StudioProject["audio"]>;
  readonly adjust?: Partial<StudioProject["adjust"]>;
  readonly mediaAssets?: StudioProject["mediaAssets"];
  readonly mediaLayers?: StudioProject["mediaLayers"];
  readonly textLayers?: StudioProject["textLayers"];
  readonly elementLayers?: StudioProject["elementLayers"];
  readonly annotationLayers?: StudioProject["annotationLayers"];
  readonly captions?: readonly (Omit<Caption, "x" | "y"> & Partial<Pick<Caption, "x" | "y">>)[];
  readonly chapters?: readonly Chapter[];
  readonly updatedAt?: number;
}

/** The one segment of a new project: the whole recording, never shorter than the minimum. */
export function fullLengthSegment(duration: number): Segment {
  return { id: newId(), start: 0, end: Math.max(duration, MIN_SEGMENT_LENGTH) };
}

/** Every editable field as a project made for a recording of this duration has it. */
export function freshEdits(duration: number, chapters: readonly Chapter[] = []): HistorySnapshot {
  return {
    segments: [fullLengthSegment(duration)],
    volume: 1,
    muted: false,
    effects: DEFAULT_EFFECTS,
    transform: DEFAULT_TRANSFORM,
    transition: DEFAULT_TRANSITION,
    audio: DEFAULT_AUDIO,
    adjust: DEFAULT_ADJUST,
    mediaAssets: [],
    mediaLayers: [],
    textLayers: [],
    elementLayers: [],
    annotationLayers: [],
    captions: [],
    chapters: sortChapters(chapters),
  };
}

/**
 * A new project for a recording. It starts with the recording's own chapter
 * marks, so that markers set while recording show up the first time the
 * recording is opened.
 */
export function createProject(
  recordingId: string,
  duration: number,
  chapters: readonly Chapter[] = [],
  now: number = Date.now(),
): StudioProject {
  return { recordingId, ...freshEdits(duration, chapters), updatedAt: now };
}

/** The recording's chapter marks as project chapters: milliseconds become seconds. */
export function chaptersFromRecording(marks: readonly RecordingChapter[]): Chapter[] {
  return marks.map((mark) => ({
    id: mark.id,
    label: mark.label,
    time: Math.max(0, mark.time / 1000),
    timestamp: mark.timestamp,
  }));
}

export function sortChapters(chapters: readonly Chapter[]): Chapter[] {
  return [...chapters].sort((a, b) => a.time - b.time);
}

/** Defaults overlaid by the stored fields; a field stored as undefined counts as missing. */
function withDefaults<T extends object>(defaults: T, stored: Partial<T> | undefined): T {
  const result = { ...defaults };
  if (!stored) return result;
  for (const key of Object.keys(stored) as (keyof T)[]) {
    const value = stored[key];
    if (value !== undefined) result[key] = value as T[keyof T];
  }
  return result;
}

/** Brings a stored or created record up to the current shape of a project. */
export function normalizeProject(stored: StoredProject, now: number = Date.now()): StudioProject {
  return {
    recordingId: stored.recordingId,
    segments: stored.segments ?? [],
    volume: stored.volume ?? 1,
    muted: stored.muted ?? false,
    effects: withDefaults(DEFAULT_EFFECTS, stored.effects),
    transform: withDefaults(DEFAULT_TRANSFORM, stored.transform),
    transition: withDefaults(DEFAULT_TRANSITION, stored.transition),
    audio: withDefaults(DEFAULT_AUDIO, stored.audio),
    adjust: withDefaults(DEFAULT_ADJUST, stored.adjust),
    mediaAssets: stored.mediaAssets ?? [],
    mediaLayers: stored.mediaLayers ?? [],
    textLayers: stored.textLayers ?? [],
    elementLayers: stored.elementLayers ?? [],
    annotationLayers: stored.annotationLayers ?? [],
    captions: (stored.captions ?? []).map((caption) => ({
      ...caption,
      x: caption.x ?? 50,
      y: caption.y ?? 92,
    })),
    chapters: sortChapters(stored.chapters ?? []),
    updatedAt: stored.updatedAt ?? now,
  };
}
