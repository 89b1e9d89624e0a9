// Everything a recording opens, so that one teardown releases it after every
// finish, failed start and cancellation, whatever step it got to.
import type { CompositorHandle } from "../compositor/compositorHandle";

export class RecordingResources {
  private readonly streams: MediaStream[] = [];
  private readonly videos: HTMLVideoElement[] = [];
  private readonly disposers: (() => void)[] = [];
  /** System audio and microphone: stopped the moment the user finishes, not at teardown. */
  private finishStopTracks: MediaStreamTrack[] = [];
  stage: CompositorHandle | null = null;
  /** Set only while a BubbleCompositor (or the host recorder's overlay stage) runs; view switching needs it. */
  isBubbleStage = false;
  /** The host's own recorder grabs the screen: there is no screen stream to switch back to, nor a need for one. */
  hostRecordsScreen = false;
  nativeStop: (() => Promise<void>) | null = null;
  cameraStream: MediaStream | null = null;
  /** The display stream kept for switching back from the camera view. */
  screenStream: MediaStream | null = null;

  addStream(stream: MediaStream): MediaStream {
    this.streams.push(stream);
    return stream;
  }

  addVideo(video: HTMLVideoElement): HTMLVideoElement {
    this.videos.push(video);
    return video;
  }

  onTeardown(dispose: () => void): void {
    this.disposers.push(dispose);
  }

  addFinishStopTracks(tracks: MediaStreamTrack[]): void {
    this.finishStopTracks.push(...tracks);
  }

  stopFinishStopTracks(): void {
    this.finishStopTracks.forEach((track) => track.stop());
    this.finishStopTracks = [];
  }

  teardown(): void {
    this.stage?.stop();
    this.stage = null;
    this.isBubbleStage = false;
    this.hostRecordsScreen = false;
    this.nativeStop?.().catch(() => undefined);
    this.nativeStop = null;
    this.screenStream = null;
    for (const video of this.videos.splice(0)) {
      video.pause();
      video.srcObject = null;
    }
    for (const stream of this.streams.splice(0)) stream.getTracks().forEach((track) => track.stop());
    this.disposers.splice(0).forEach((dispose) => dispose());
    this.cameraStream = null;
    this.finishStopTracks = [];
  }
}
