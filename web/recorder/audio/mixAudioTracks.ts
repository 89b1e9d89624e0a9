// The media recorder encodes only one audio track of a stream; any further
// track is silently dropped. System audio and microphone together are therefore
// mixed into one track before they reach the recorder.

export type MixedAudio = {
  /** The tracks the recorder gets: none, the single source as it is, or the one mixed track. */
  tracks: MediaStreamTrack[];
  /** Releases the mixing graph; the source tracks are their owners' to stop. */
  dispose(): void;
};

type AudioContextConstructor = new () => AudioContext;

function browserAudioContext(): AudioContextConstructor | undefined {
  return (globalThis as { AudioContext?: AudioContextConstructor }).AudioContext;
}

export function mixAudioTracks(
  sources: MediaStreamTrack[],
  AudioContextClass: AudioContextConstructor | undefined = browserAudioContext(),
): MixedAudio {
  const live = sources.filter((track) => track.kind === "audio");
  if (live.length < 2 || !AudioContextClass) {
    return { tracks: live, dispose: () => undefined };
  }
  const context = new AudioContextClass();
  const destination = context.createMediaStreamDestination();
  const inputs = live.map((track) => {
    const input = context.createMediaStreamSource(new MediaStream([track]));
    input.connect(destination);
    return input;
  });
  // A context made outside a user gesture (a start from a hotkey or the tray)
  // may begin suspended, and a suspended graph delivers silence; the shell
  // therefore lets media play without a gesture. Resuming a running one is harmless.
  if (context.state === "suspended") context.resume().catch(() => undefined);
  return {
    tracks: destination.stream.getAudioTracks(),
    dispose() {
      inputs.forEach((input) => input.disconnect());
      destination.stream.getTracks().forEach((track) => track.stop());
      context.close().catch(() => undefined);
    },
  };
}
