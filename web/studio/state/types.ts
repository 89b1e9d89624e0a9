// The Studio state's vocabulary, shared by the project store and the edit
// operations it hands out.
import type { RecordingChapter, StudioProject } from "../model/types";

/** What the Studio needs of a saved recording. */
export interface StudioRecording {
  readonly id: string;
  /** Listed duration text, "MM:SS" or "HH:MM:SS". */
  readonly duration: string;
  readonly chapters: readonly RecordingChapter[];
}

export interface StudioProjectState {
  /** Null while loading, and for good when the project could not be loaded. */
  readonly project: StudioProject | null;
  readonly selectedSegmentId: string | null;
  readonly isLoading: boolean;
  readonly isSaving: boolean;
  readonly canUndo: boolean;
  readonly canRedo: boolean;
}

/** Whether an edit becomes an undo step. Drags change with "ignore" and record once at their end. */
export interface EditOptions {
  readonly history?: "record" | "ignore";
}

/** An edit computed from the latest project and source duration; returning the same project means "no change". */
export type ProjectEdit = (project: StudioProject, duration: number) => StudioProject;

/** An edit that also says which segment is selected afterwards; null when it changes nothing. */
export type SelectingEdit = (
  project: StudioProject,
  duration: number,
) => { readonly project: StudioProject; readonly selectedSegmentId: string | null } | null;

/** A file to import: a blob with the name it was chosen under. */
export type MediaFile = Blob & { readonly name: string };
