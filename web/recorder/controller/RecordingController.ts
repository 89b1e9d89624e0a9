// Feature recorder (controller, media sources, compositor, preferences, its
// pages, the camera bubble and the cross-window status protocol). It may
// import platform/, recordings/ and ui/, never another feature or app/.
//
// Owns a recording from the user's start to the saved file: sources, the stage
// that paints the encoded video, the countdown, the media recorder with pause
// and chapters, and the hand-over to the host. Plain class; React reads it
// through subscribe/getSnapshot.
import { errorText, isInShell } from "../../platform/host";
import { openRecordingUpload, type RecordingDetails, type RecordingUpload } from "../../recordings/recordingUpload";
import { hostDeleteRecording, hostListRecordings, TRASH_UNAVAILABLE } from "../../recordings/recordings";
import type { SavedRecording } from "../../recordings/types";
import { mixAudioTracks } from "../audio/mixAudioTracks";
import { normalizeBubbleSize } from "../preferences/preferences";
import { RecorderFailure } from "../sources/failure";
import { startNativeRecording } from "../sources/nativeRecording";
import { countdownDigits } from "./countdown";
import { formatTime } from "../../recordings/formatTime";
import { browserRecorderPlatform, type RecorderPlatform } from "./platform";
import { NativeRecordingSession } from "./nativeSession";
import { prepareNativeRecording, type StartNative } from "./prepareNativeRecording";
import { prepareRecording } from "./prepareRecording";
import { RecorderSession } from "./recorderSession";
import { RecordingClock } from "./recordingClock";
import { recordingName } from "./recordingFile";
import { RecordingResources } from "./recordingResources";
import type { RecordingSession, SessionEvents } from "./recordingSession";
import { INITIAL_STATE, type Attempt } from "./attempt";
import { CANCELLED_REASON, errorForStartFailure, SCREEN_ENDED_REASON, StartAborted } from "./startFailure";
import type {
  RecordingControllerOperations,
  RecordingControllerState,
  RecordingLayout,
  RecordingRequest,
} from "./types";
import type { DeleteOutcome } from "../../recordings/types";

const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

export const COUNTDOWN_STEP_MS = 1_000;
export const ELAPSED_REFRESH_MS = 500;

export type RecordingControllerOptions = {
  saveFolder: string;
  onRecordingReady?: (recording: SavedRecording) => void;
  platform?: Partial<RecorderPlatform>;
  /** Starts a recording in the host's own recorder; none: only inside the shell, with its recorder. */
  startNative?: StartNative;
};

export class RecordingController implements RecordingControllerOperations {
  readonly screenVideoRef: { current: HTMLVideoElement | null } = { current: null };
  readonly formatTime = formatTime;
  private snapshot = INITIAL_STATE;
  private readonly listeners = new Set<() => void>();
  private readonly platform: RecorderPlatform;
  private saveFolder: string;
  private onRecordingReady: (recording: SavedRecording) => void;
  private attempt: Attempt | null = null;
  private elapsedTimer: ReturnType<typeof setInterval> | undefined;
  private cameraOn = false;
  private bubbleRequested = false;
  /** The floating bubble window counts as on screen from every start until the shell says otherwise. */
  private liveOverlayVisible = true;
  /** A window's own picture never shows the floating bubble window, whatever its visibility. */
  private captureShowsFloatingBubble = true;
  private readonly startNative: StartNative | undefined;

  constructor({
    saveFolder,
    onRecordingReady = () => undefined,
    platform = {},
    startNative,
  }: RecordingControllerOptions) {
    this.platform = { ...browserRecorderPlatform(), ...platform };
    this.startNative = startNative;
    this.saveFolder = saveFolder;
    this.onRecordingReady = onRecordingReady;
    void this.reloadRecordings();
  }

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  getSnapshot = (): RecordingControllerState => this.snapshot;

  private publish(changes: Partial<RecordingControllerState>): void {
    this.snapshot = { ...this.snapshot, ...changes };
    this.listeners.forEach((listener) => listener());
  }

  setSaveFolder(folder: string): void {
    if (folder === this.saveFolder) return;
    this.saveFolder = folder;
    void this.reloadRecordings();
  }

  setOnRecordingReady(callback: (recording: SavedRecording) => void): void {
    this.onRecordingReady = callback;
  }

  async start(request: RecordingRequest): Promise<void> {
    const { mediaDevices, MediaRecorder: Recorder } = this.platform;
    if (!Recorder || !mediaDevices?.getUserMedia) return this.publish({ error: "notSupported" });
    if (request.source !== "webcam" && !request.nativeSourceId && !mediaDevices.getDisplayMedia) {
      return this.publish({ error: "notSupported" });
    }
    if (!request.saveFolder) return this.publish({ error: "saveFailed" });

    const attempt: Attempt = {
      request,
      resources: new RecordingResources(),
      clock: new RecordingClock(),
      cancelRequested: false,
      stopping: false,
      finished: false,
      finalDuration: 0,
      session: null,
    };
    this.attempt = attempt;
    this.bubbleRequested = request.presenterBubble;
    this.liveOverlayVisible = true;
    this.captureShowsFloatingBubble = !request.nativeSourceId?.startsWith("window:");
    this.cameraOn = request.cam || request.source === "webcam";
    this.publish({
      state: "preparing",
      error: null,
      presenterBubbleRequested: request.presenterBubble,
      chapters: [],
      cameraPreviewFilter: null,
      cameraOn: this.cameraOn,
    });

    try {
      await this.prepareAndCountDown(attempt, Recorder);
    } catch (reason) {
      console.error("Kavio recorder failed to start", reason);
      attempt.session?.abandon();
      attempt.finished = true;
      this.tearDown(attempt);
      this.publish({
        state: "idle",
        countdown: null,
        elapsed: 0,
        error: errorForStartFailure(reason, {
          cancelRequested: attempt.cancelRequested,
          source: request.source,
        }),
      });
      if (this.attempt === attempt) this.attempt = null;
    }
  }

  private async prepareAndCountDown(attempt: Attempt, Recorder: typeof MediaRecorder): Promise<void> {
    const native = await this.prepareNative(attempt);
    const primaryTrack = native ? null : await this.prepareInWebview(attempt, Recorder);

    this.publish({ state: "countdown" });
    for (const digit of countdownDigits(attempt.request.countdownSeconds)) {
      if (attempt.cancelRequested) throw new StartAborted(CANCELLED_REASON);
      this.publish({ countdown: digit });
      await sleep(COUNTDOWN_STEP_MS);
      if (attempt.cancelRequested) throw new StartAborted(CANCELLED_REASON);
      if (primaryTrack?.readyState === "ended") throw new StartAborted(SCREEN_ENDED_REASON);
    }

    this.publish({ countdown: null });
    const session = attempt.session!;
    session.start();
    attempt.clock.start(this.platform.now() + session.startDelayMs);
    this.publish({ elapsed: 0 });
    this.startElapsedRefresh();
    primaryTrack?.addEventListener("ended", () => this.onPrimaryVideoEnded(attempt));
    this.publish({ state: "recording" });
  }

  private sessionEvents(attempt: Attempt): SessionEvents {
    return {
      onStop: (notice) => {
        if (notice && !attempt.finished) this.publish({ error: notice });
        this.finish(attempt, "stopped");
      },
      onError: (reason) => {
        console.error("Kavio media recorder failed", reason);
        this.finish(attempt, "failed");
      },
      onUploadFailure: (reason) => {
        console.error("Kavio could not pass recorded data to the host", reason);
        // Nothing recorded from here on could be saved; end now rather than at
        // the user's stop, and keep what the host already has.
        if (this.attempt === attempt) this.stop();
      },
    };
  }

  /** The name and chapters a crash would leave the recording with, until chapters are added. */
  private detailsFor(source: Attempt["request"]["source"]): RecordingDetails {
    return { name: recordingName(source, new Date(this.platform.now())), chapters: [] };
  }

  /**
   * The host's own recorder, for a monitor or window it can grab. False when
   * the webview's recorder must do it.
   */
  private async prepareNative(attempt: Attempt): Promise<boolean> {
    const { request, resources } = attempt;
    const startNative = this.startNative ?? (isInShell() ? startNativeRecording : null);
    if (request.source === "webcam" || !request.nativeSourceId || !startNative) return false;
    const details = this.detailsFor(request.source);
    const prepared = await prepareNativeRecording(
      { ...request, nativeSourceId: request.nativeSourceId },
      this.platform,
      resources,
      {
        notice: (code) => this.publish({ error: code }),
        showBubbleOnScreen: (cameraOn) => {
          this.cameraOn = cameraOn;
          return this.bubbleRule();
        },
      },
      details,
      startNative,
    );
    if (!prepared) return false;
    this.cameraOn = prepared.cameraOn;
    this.publish({
      displayStream: null,
      cameraStream: resources.cameraStream,
      cameraOn: prepared.cameraOn,
      cameraPreviewFilter: prepared.cameraPreviewFilter,
      canSwitchView: prepared.canSwitchView,
      recordingLayout: "screen",
    });
    attempt.session = new NativeRecordingSession(prepared.handle, this.sessionEvents(attempt), details);
    return true;
  }

  /** The webview's own capture and media recorder; gives the primary video track. */
  private async prepareInWebview(attempt: Attempt, Recorder: typeof MediaRecorder): Promise<MediaStreamTrack> {
    const { request, resources } = attempt;
    const prepared = await prepareRecording(request, this.platform, resources, {
      notice: (code) => this.publish({ error: code }),
      showBubbleOnScreen: (cameraOn) => {
        this.cameraOn = cameraOn;
        return this.bubbleRule();
      },
      hiddenVideo: this.screenVideoRef.current,
    });
    this.cameraOn = prepared.cameraOn;
    this.publish({
      displayStream: prepared.displayStream,
      cameraStream: resources.cameraStream,
      cameraOn: prepared.cameraOn,
      cameraPreviewFilter: prepared.cameraPreviewFilter,
      canSwitchView: prepared.canSwitchView,
      recordingLayout: "screen",
    });

    const audio = mixAudioTracks(prepared.audioTracks);
    resources.onTeardown(audio.dispose);
    const recorded = new MediaStream([prepared.videoTrack, ...audio.tracks]);
    const details = this.detailsFor(request.source);
    const upload = await this.openUpload(request.saveFolder, details);
    attempt.session = new RecorderSession(
      Recorder,
      recorded,
      request.quality,
      upload,
      this.sessionEvents(attempt),
      details,
    );
    return prepared.primaryStream.getVideoTracks()[0];
  }

  /** Opened before the countdown, with the name a crash would leave the recording with. */
  private async openUpload(folder: string, details: RecordingDetails): Promise<RecordingUpload> {
    try {
      return await openRecordingUpload(folder, details);
    } catch (reason) {
      throw new RecorderFailure("saveFailed", String(reason));
    }
  }

  /** The shared screen went away: go on with the camera if there is one, else finish. */
  private onPrimaryVideoEnded(attempt: Attempt): void {
    if (this.attempt !== attempt || attempt.finished || attempt.stopping) return;
    const { resources } = attempt;
    if (resources.isBubbleStage && resources.stage && resources.cameraStream) {
      resources.stage.setLayout("webcam");
      this.publish({ recordingLayout: "webcam", displayStream: resources.cameraStream });
      return;
    }
    this.stop();
  }

  stop(): void {
    const attempt = this.attempt;
    const { state } = this.snapshot;
    if (!attempt) return;
    if (state === "preparing" || state === "countdown") {
      attempt.cancelRequested = true;
      return;
    }
    const session = attempt.session;
    if (!session || session.state === "inactive" || attempt.stopping) return;
    attempt.stopping = true;
    attempt.finalDuration = attempt.clock.elapsed(this.platform.now());
    this.stopElapsedRefresh();
    try {
      session.stop();
      attempt.resources.stopFinishStopTracks();
      if (attempt.request.source !== "webcam") {
        attempt.resources.cameraStream?.getTracks().forEach((track) => track.stop());
        attempt.resources.cameraStream = null;
        this.publish({ cameraStream: null });
      }
    } catch (reason) {
      console.error("Kavio could not stop the media recorder", reason);
      attempt.stopping = false;
      attempt.finished = true;
      attempt.session?.abandon();
      this.tearDown(attempt);
      this.attempt = null;
      this.publish({ state: "idle", elapsed: 0, error: "recorderError" });
    }
  }

  /**
   * Runs once per recording, whichever of the recorder's stop and error
   * events comes first. What was recorded before an error is saved too: the
   * host may hold the only copy.
   */
  private finish(attempt: Attempt, ending: "stopped" | "failed"): void {
    if (attempt.finished) return;
    attempt.finished = true;
    // A recording that ended without a stop (its window closed) lasted until now.
    if (!attempt.stopping) attempt.finalDuration = attempt.clock.elapsed(this.platform.now());
    const session = attempt.session;
    if (session && (ending === "stopped" || session.bytesRecorded > 0)) {
      void this.save(attempt, session, ending);
    } else {
      session?.abandon();
    }
    if (ending === "failed") this.publish({ error: "recorderError" });
    this.stopElapsedRefresh();
    this.tearDown(attempt);
    attempt.stopping = false;
    if (this.attempt === attempt) {
      this.attempt = null;
      this.publish({ state: "idle", elapsed: 0 });
    }
  }

  private async save(attempt: Attempt, session: RecordingSession, ending: "stopped" | "failed"): Promise<void> {
    const outcome = await session.save({
      saveFolder: this.saveFolder,
      source: attempt.request.source,
      durationMs: attempt.finalDuration,
      chapters: this.snapshot.chapters,
      date: new Date(this.platform.now()),
      id: this.platform.randomId(),
    });
    if ("error" in outcome) {
      if (ending === "stopped") this.publish({ error: outcome.error });
      return;
    }
    this.publish({ recordings: [outcome.recording, ...this.snapshot.recordings] });
    // After a recorder error the user stays with its message; the recording waits in the library.
    if (ending === "failed") return;
    if (outcome.notice) this.publish({ error: outcome.notice });
    this.onRecordingReady(outcome.recording);
  }

  private tearDown(attempt: Attempt): void {
    attempt.resources.teardown();
    this.cameraOn = false;
    this.bubbleRequested = false;
    this.liveOverlayVisible = true;
    const hidden = this.screenVideoRef.current;
    if (hidden) hidden.srcObject = null;
    this.publish({
      cameraStream: null,
      displayStream: null,
      cameraPreviewFilter: null,
      cameraOn: false,
      presenterBubbleRequested: false,
      recordingLayout: "screen",
      canSwitchView: false,
    });
  }

  togglePause(): void {
    const attempt = this.attempt;
    const session = attempt?.session;
    if (!attempt || !session || attempt.stopping) return;
    const now = this.platform.now();
    if (session.state === "recording") {
      session.pause();
      attempt.clock.pause(now);
      this.stopElapsedRefresh();
      this.publish({ state: "paused", elapsed: attempt.clock.elapsed(now) });
    } else if (session.state === "paused") {
      session.resume();
      attempt.clock.resume(now);
      this.startElapsedRefresh();
      this.publish({ state: "recording" });
    }
  }

  addChapter(label: string): void {
    const attempt = this.attempt;
    const { state } = this.snapshot;
    if (!attempt || (state !== "recording" && state !== "paused")) return;
    const time = attempt.clock.elapsed(this.platform.now());
    const chapter = { id: this.platform.randomId(), label, time, timestamp: formatTime(time) };
    this.publish({ chapters: [...this.snapshot.chapters, chapter] });
    attempt.session?.updateChapters(this.snapshot.chapters);
  }

  switchView(): RecordingLayout | null {
    const resources = this.attempt?.resources;
    const { state } = this.snapshot;
    if (!resources?.isBubbleStage || !resources.stage || !resources.cameraStream) return null;
    if (!resources.screenStream && !resources.hostRecordsScreen) return null;
    if (state !== "recording" && state !== "paused") return null;
    const next: RecordingLayout = resources.stage.getLayout() === "screen" ? "webcam" : "screen";
    resources.stage.setLayout(next);
    this.publish({
      recordingLayout: next,
      displayStream: next === "webcam" ? resources.cameraStream : resources.screenStream,
    });
    return next;
  }

  toggleCamera(): boolean {
    const attempt = this.attempt;
    const { state } = this.snapshot;
    if (!attempt || (state !== "recording" && state !== "paused")) return this.cameraOn;
    this.cameraOn = !this.cameraOn;
    attempt.resources.stage?.setShowBubble(this.bubbleRule());
    if (attempt.request.source !== "webcam") {
      // A disabled camera track delivers black frames.
      attempt.resources.cameraStream?.getVideoTracks().forEach((track) => (track.enabled = this.cameraOn));
    }
    this.publish({ cameraOn: this.cameraOn });
    return this.cameraOn;
  }

  setLiveOverlayVisible(visible: boolean): void {
    this.liveOverlayVisible = visible;
    this.attempt?.resources.stage?.setShowBubble(this.bubbleRule());
  }

  setBubbleSize(size: number): void {
    this.attempt?.resources.stage?.setBubbleSize(normalizeBubbleSize(size));
  }

  /** The bubble is painted into the video only where the floating bubble window is not in the picture. */
  private bubbleRule(): boolean {
    return this.bubbleRequested && this.cameraOn && (!this.liveOverlayVisible || !this.captureShowsFloatingBubble);
  }

  async reloadRecordings(): Promise<void> {
    const folder = this.saveFolder;
    if (!folder) return;
    try {
      const recordings = await hostListRecordings(folder);
      if (folder === this.saveFolder) this.publish({ recordings });
    } catch (reason) {
      console.error("Kavio could not list the recordings", reason);
      this.publish({ error: "loadFailed" });
    }
  }

  async deleteRecording(id: string): Promise<DeleteOutcome> {
    const folder = this.saveFolder;
    if (!folder) return "failed";
    try {
      await hostDeleteRecording(folder, id);
      this.publish({ recordings: this.snapshot.recordings.filter((recording) => recording.id !== id) });
      return "trashed";
    } catch (reason) {
      // No Trash for this file: the library asks before deleting it for good.
      if (errorText(reason).startsWith(TRASH_UNAVAILABLE)) return "trashUnavailable";
      console.error("Kavio could not delete the recording", reason);
      this.publish({ error: "deleteFailed" });
      return "failed";
    }
  }

  private startElapsedRefresh(): void {
    this.stopElapsedRefresh();
    const attempt = this.attempt;
    if (!attempt) return;
    this.elapsedTimer = setInterval(
      () => this.publish({ elapsed: attempt.clock.elapsed(this.platform.now()) }),
      ELAPSED_REFRESH_MS,
    );
  }

  private stopElapsedRefresh(): void {
    clearInterval(this.elapsedTimer);
    this.elapsedTimer = undefined;
  }

  /** Releases a recording in progress (nothing is saved) and the elapsed refresh. */
  dispose(): void {
    const attempt = this.attempt;
    this.stopElapsedRefresh();
    if (!attempt) return;
    attempt.cancelRequested = true;
    attempt.finished = true;
    attempt.session?.abandon();
    this.tearDown(attempt);
    this.attempt = null;
    this.publish({ state: "idle", elapsed: 0, countdown: null });
  }
}
