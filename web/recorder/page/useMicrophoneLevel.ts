// The chosen microphone's loudness while the recorder page shows it, so the
// user can see the right microphone picks them up before recording.
import { useEffect, useRef, useState } from "react";
import { acquireMicrophoneStream } from "../sources/microphone";
import { levelFromSamples } from "./microphoneLevel";

const LEVEL_PERIOD_MS = 100;

/** Null while the microphone is off, not yet open or refused. */
export function useMicrophoneLevel(
  enabled: boolean,
  deviceId: string,
  onOpened: () => void,
  mediaDevices: MediaDevices | undefined = globalThis.navigator?.mediaDevices,
): number | null {
  const [level, setLevel] = useState<number | null>(null);
  // Only the latest callback is called; a new function must not reopen the microphone.
  const latestOnOpened = useRef(onOpened);
  latestOnOpened.current = onOpened;

  useEffect(() => {
    setLevel(null);
    if (!enabled || !mediaDevices?.getUserMedia || typeof AudioContext === "undefined") return;
    let stopped = false;
    let stream: MediaStream | null = null;
    let context: AudioContext | null = null;
    let timer: ReturnType<typeof setInterval> | undefined;

    acquireMicrophoneStream(mediaDevices, deviceId).then(
      (opened) => {
        if (stopped) return opened.getTracks().forEach((track) => track.stop());
        stream = opened;
        latestOnOpened.current();
        context = new AudioContext();
        const analyser = context.createAnalyser();
        analyser.fftSize = 1024;
        context.createMediaStreamSource(opened).connect(analyser);
        const samples = new Float32Array(analyser.fftSize);
        timer = setInterval(() => {
          analyser.getFloatTimeDomainData(samples);
          setLevel(levelFromSamples(samples));
        }, LEVEL_PERIOD_MS);
      },
      (reason: unknown) => console.warn("The microphone level is unavailable", reason),
    );

    return () => {
      stopped = true;
      clearInterval(timer);
      stream?.getTracks().forEach((track) => track.stop());
      void context?.close().catch(() => undefined);
    };
  }, [enabled, deviceId, mediaDevices]);

  return level;
}
