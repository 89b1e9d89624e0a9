// The live project of one open recording: loading it, the selection, the undo
// history and saving. The named editing operations are built on `edit` in
// projectOperations.ts; components reach both through useStudioProject.
import { parseClock } from "../model/clock";
import {
  applySnapshot,
  canRedo,
  canUndo,
  currentEntry,
  differsFromCurrent,
  recordEdit,
  reviseCurrent,
  startHistory,
  stepBack,
  stepForward,
  type History,
} from "../model/history";
import { newId } from "../model/ids";
import { fitUntouchedSegment, restoreProject, type RecordingFacts } from "../model/lifecycle";
import { addMediaAsset, describeMediaFile, reconcileMediaAssets, removeMediaAsset } from "../model/media";
import { chaptersFromRecording } from "../model/project";
import type { StudioProject } from "../model/types";
import { DelayedSaver, SAVE_DELAY_MS } from "../persistence/delayedSaver";
import { indexedDbStudioStorage, type StudioStorage } from "../persistence/storage";
import { createProjectOperations, type StudioProjectOperations } from "./projectOperations";
import type { EditOptions, MediaFile, ProjectEdit, SelectingEdit, StudioProjectState, StudioRecording } from "./types";

export interface StoreOptions {
  readonly storage?: StudioStorage;
  readonly now?: () => number;
  readonly saveDelayMs?: number;
}

const INITIAL_STATE: StudioProjectState = {
  project: null,
  selectedSegmentId: null,
  isLoading: true,
  isSaving: false,
  canUndo: false,
  canRedo: false,
};

export class StudioProjectStore {
  readonly recordingId: string;
  readonly operations: StudioProjectOperations;
  private readonly facts: RecordingFacts;
  private readonly storage: StudioStorage;
  private readonly now: () => number;
  private readonly saver: DelayedSaver<StudioProject>;
  private readonly listeners = new Set<() => void>();
  private state: StudioProjectState = INITIAL_STATE;
  private history: History | null = null;
  private sourceDuration: number;
  /** An exact duration reported while the project was still loading. */
  private exactDurationBeforeLoad: number | null = null;
  /** Bumped by every open and close, so results of an earlier session are recognised and dropped. */
  private session = 0;
  private isOpen = false;

  constructor(recording: StudioRecording, options: StoreOptions = {}) {
    this.recordingId = recording.id;
    this.facts = { listedDuration: parseClock(recording.duration) ?? 0, chapters: recording.chapters };
    this.sourceDuration = this.facts.listedDuration;
    this.storage = options.storage ?? indexedDbStudioStorage;
    this.now = options.now ?? Date.now;
    this.saver = new DelayedSaver(
      (project) => this.storage.saveProject(project),
      (isSaving) => this.setState({ isSaving }),
      options.saveDelayMs ?? SAVE_DELAY_MS,
    );
    this.operations = createProjectOperations(this);
  }

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  getSnapshot = (): StudioProjectState => this.state;

  get selectedSegmentId(): string | null {
    return this.state.selectedSegmentId;
  }

  /** Starts a session: loads the recording's project (creating it on first open). */
  async open(): Promise<void> {
    const session = ++this.session;
    this.isOpen = true;
    this.history = null;
    this.setState({ ...INITIAL_STATE, isSaving: this.state.isSaving });
    let loaded: StudioProject;
    try {
      const stored = await this.storage.loadOrCreateProject(
        this.recordingId,
        this.facts.listedDuration,
        chaptersFromRecording(this.facts.chapters),
      );
      loaded = restoreProject(stored, this.facts, this.now());
    } catch {
      // Without a project the editor stays on its loading view; nothing is written.
      if (session === this.session) this.setState({ isLoading: false });
      return;
    }
    if (session !== this.session) return;
    this.history = startHistory(loaded);
    this.setState({
      project: loaded,
      selectedSegmentId: loaded.segments[0]?.id ?? null,
      isLoading: false,
      ...this.historyFlags(),
    });
    if (this.exactDurationBeforeLoad !== null) this.ensureSegmentsForDuration(this.exactDurationBeforeLoad);
    await this.reconcileStoredMedia(session);
  }

  /**
   * Ends the session. Edits still waiting for their delayed save are written
   * now rather than dropped, so leaving right after an edit keeps it.
   */
  close(): Promise<void> {
    this.session += 1;
    this.isOpen = false;
    return this.saver.flush();
  }

  /** Resolves when every save started so far has finished. */
  settled(): Promise<void> {
    return this.saver.settled();
  }

  /** The source duration operations clamp to; the editor updates it when the video reports its own. */
  setSourceDuration(duration: number): void {
    this.sourceDuration = duration;
  }

  setSelectedSegmentId = (selectedSegmentId: string | null): void => {
    this.setState({ selectedSegmentId });
  };

  /**
   * One edit step: the new project is stamped with the time, recorded in the
   * history unless told otherwise, and saved after the delay. An edit that
   * changes nothing is no step at all.
   */
  edit(change: ProjectEdit, options: EditOptions = {}): void {
    this.editAndSelect((project, duration) => {
      const changed = change(project, duration);
      return changed === project ? null : { project: changed, selectedSegmentId: this.state.selectedSegmentId };
    }, options);
  }

  /** An edit step that also moves the selection; the change returns null when it refuses. */
  editAndSelect(change: SelectingEdit, options: EditOptions = {}): void {
    const current = this.state.project;
    if (!this.isOpen || !current || !this.history) return;
    const result = change(current, this.sourceDuration);
    if (!result) return;
    const project = { ...result.project, updatedAt: this.now() };
    if ((options.history ?? "record") === "record") this.history = recordEdit(this.history, project);
    this.saver.schedule(project);
    const selection = result.selectedSegmentId;
    this.setState({
      project,
      // A selection whose segment is gone (split away) names nothing.
      selectedSegmentId: project.segments.some((segment) => segment.id === selection) ? selection : null,
      ...this.historyFlags(),
    });
  }

  /** Ends a drag: what it changed becomes one undo step. A drag that changed nothing adds none. */
  finalizeEdit = (): void => {
    const project = this.state.project;
    if (!this.isOpen || !project || !this.history || !differsFromCurrent(this.history, project)) return;
    this.history = recordEdit(this.history, project);
    this.setState(this.historyFlags());
  };

  undo = (): void => this.travel(stepBack);

  redo = (): void => this.travel(stepForward);

  /**
   * Called when the video reports its exact duration. A project whose single
   * segment is still the one it was created with grows to that duration; the
   * history restarts from there, and the change waits for the next save.
   */
  ensureSegmentsForDuration = (exactDuration: number): void => {
    const current = this.state.project;
    if (!current || !this.history) {
      // The video can report before storage answers; apply it once loaded.
      this.exactDurationBeforeLoad = exactDuration;
      return;
    }
    this.exactDurationBeforeLoad = null;
    const project = fitUntouchedSegment(current, exactDuration, this.facts.listedDuration);
    if (!project) return;
    this.history = startHistory(project);
    const selectionWasTheSegment = this.state.selectedSegmentId === current.segments[0].id;
    this.setState({
      project,
      selectedSegmentId: selectionWasTheSegment ? project.segments[0].id : this.state.selectedSegmentId,
      ...this.historyFlags(),
    });
  };

  /**
   * Stores the file first and only then adds it to the project, so the project
   * never lists a file storage does not have. False when the file's type is
   * refused or storing it failed.
   */
  importMediaAsset = async (file: MediaFile): Promise<boolean> => {
    const descriptor = describeMediaFile(file);
    if (!descriptor) return false;
    const asset = { id: newId(), ...descriptor };
    try {
      await this.storage.storeMedia({
        ...asset,
        recordingId: this.recordingId,
        mimeType: file.type,
        blob: file,
        createdAt: this.now(),
      });
    } catch {
      return false;
    }
    // After leaving, the stored file comes back with the project's next load.
    this.edit((project) => addMediaAsset(project, asset));
    return true;
  };

  removeMediaAsset = (id: string): void => {
    this.edit((project) => removeMediaAsset(project, id));
    this.storage.deleteMedia(id).catch(() => undefined);
  };

  private travel(step: (history: History) => History): void {
    const current = this.state.project;
    if (!this.isOpen || !current || !this.history) return;
    const history = step(this.history);
    if (history === this.history) return;
    this.history = history;
    const project = applySnapshot(current, currentEntry(history), this.now());
    // Saved at once: a delayed save of the state before the undo must not win.
    void this.saver.saveNow(project);
    this.setState({ project, selectedSegmentId: project.segments[0]?.id ?? null, ...this.historyFlags() });
  }

  /** Lets the project's file list follow what storage really holds, without a step or a save. */
  private async reconcileStoredMedia(session: number): Promise<void> {
    let stored;
    try {
      stored = await this.storage.listMedia(this.recordingId);
    } catch {
      return;
    }
    const current = this.state.project;
    if (session !== this.session || !current || !this.history) return;
    const mediaAssets = reconcileMediaAssets(current.mediaAssets, stored);
    const unchanged =
      mediaAssets.length === current.mediaAssets.length &&
      mediaAssets.every((asset, index) => asset === current.mediaAssets[index]);
    if (unchanged) return;
    this.history = reviseCurrent(this.history, { mediaAssets });
    this.setState({ project: { ...current, mediaAssets } });
  }

  private historyFlags(): Pick<StudioProjectState, "canUndo" | "canRedo"> {
    return this.history
      ? { canUndo: canUndo(this.history), canRedo: canRedo(this.history) }
      : { canUndo: false, canRedo: false };
  }

  private setState(patch: Partial<StudioProjectState>): void {
    this.state = { ...this.state, ...patch };
    for (const listener of this.listeners) listener();
  }
}
