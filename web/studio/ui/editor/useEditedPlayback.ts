// A small playback controller: one source video played as the edit, seeking
// and reporting in edited time. The segment rules are in playbackRules.ts.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import { editedDuration as totalLength, editedToSourceTime, sourceToEditedTime } from "../../model/timeline";
import type { Segment } from "../../model/types";
import { guardStep, playStart, seekTarget } from "./playbackRules";

interface PlaybackInputs {
  readonly video: HTMLVideoElement | null;
  readonly segments: readonly Segment[];
  /** D: the source recording's duration. */
  readonly sourceDuration: number;
  readonly volume: number;
  readonly muted: boolean;
  readonly speed: number;
  /** False while the project loads: nothing is listened to or changed. */
  readonly enabled: boolean;
}

export interface EditedPlayback {
  readonly isPlaying: boolean;
  readonly sourceTime: number;
  readonly editedTime: number;
  readonly editedDuration: number;
  /** The element's time right now, for actions at the playhead. */
  readonly currentSourceTime: () => number;
  readonly seekToSourceTime: (t: number, resume: boolean) => void;
  readonly seekToEditedTime: (e: number, resume: boolean) => void;
  readonly togglePlay: () => void;
  readonly pause: () => void;
}

function startPlaying(video: HTMLVideoElement, onRefused: () => void): void {
  try {
    Promise.resolve(video.play()).catch(onRefused);
  } catch {
    onRefused();
  }
}

export function useEditedPlayback({
  video,
  segments,
  sourceDuration,
  volume,
  muted,
  speed,
  enabled,
}: PlaybackInputs): EditedPlayback {
  const [isPlaying, setIsPlaying] = useState(false);
  const [sourceTime, setSourceTime] = useState(0);
  // Listeners registered once must still see the latest edit.
  const latest = useRef({ segments, sourceDuration, speed });
  useLayoutEffect(() => {
    latest.current = { segments, sourceDuration, speed };
  });

  const active = enabled ? video : null;

  useEffect(() => {
    if (!active) return;
    let frame = 0;
    const guard = () => {
      const step = guardStep(latest.current.segments, active.currentTime);
      if (step.action === "jump") active.currentTime = step.to;
      if (step.action === "pause") active.pause();
      setSourceTime(active.currentTime);
    };
    // The time update event comes a few times a second; frames catch a cut within one frame.
    const onFrame = () => {
      if (active.paused) return;
      guard();
      frame = requestAnimationFrame(onFrame);
    };
    const onPlay = () => {
      setIsPlaying(true);
      cancelAnimationFrame(frame);
      frame = requestAnimationFrame(onFrame);
    };
    const onPause = () => {
      setIsPlaying(false);
      cancelAnimationFrame(frame);
    };
    // A paused element is left where it was put: play then starts from the first
    // segment (playStart), which a jump to the next segment here would defeat.
    const onTimeUpdate = () => (active.paused ? setSourceTime(active.currentTime) : guard());
    const onSeeked = () => setSourceTime(active.currentTime);
    const onMetadata = () => {
      active.playbackRate = latest.current.speed;
      setSourceTime(active.currentTime);
    };
    active.addEventListener("play", onPlay);
    active.addEventListener("pause", onPause);
    active.addEventListener("timeupdate", onTimeUpdate);
    active.addEventListener("seeked", onSeeked);
    active.addEventListener("loadedmetadata", onMetadata);
    setIsPlaying(!active.paused);
    setSourceTime(active.currentTime);
    if (!active.paused) frame = requestAnimationFrame(onFrame);
    return () => {
      cancelAnimationFrame(frame);
      active.removeEventListener("play", onPlay);
      active.removeEventListener("pause", onPause);
      active.removeEventListener("timeupdate", onTimeUpdate);
      active.removeEventListener("seeked", onSeeked);
      active.removeEventListener("loadedmetadata", onMetadata);
    };
  }, [active]);

  // The preview cannot amplify: a volume above 1 sounds like 1 until the export.
  useEffect(() => {
    if (active) active.volume = muted ? 0 : Math.min(1, Math.max(0, volume));
  }, [active, volume, muted]);

  useEffect(() => {
    if (active) active.playbackRate = speed;
  }, [active, speed]);

  const seekToSourceTime = useCallback(
    (t: number, resume: boolean) => {
      const { segments: current, sourceDuration: duration } = latest.current;
      if (!active || duration <= 0) return;
      const target = seekTarget(current, t, duration);
      active.currentTime = target;
      setSourceTime(target);
      if (resume) startPlaying(active, () => setIsPlaying(false));
    },
    [active],
  );

  const seekToEditedTime = useCallback(
    (e: number, resume: boolean) => seekToSourceTime(editedToSourceTime(latest.current.segments, e), resume),
    [seekToSourceTime],
  );

  const togglePlay = useCallback(() => {
    if (!active) return;
    if (!active.paused) {
      active.pause();
      return;
    }
    const { segments: current, sourceDuration: duration } = latest.current;
    if (duration <= 0 || current.length === 0) return;
    // Setting the time, even to the same value, is a seek that stalls the picture.
    const start = playStart(current, active.currentTime);
    if (start !== active.currentTime) active.currentTime = start;
    startPlaying(active, () => setIsPlaying(false));
  }, [active]);

  const pause = useCallback(() => active?.pause(), [active]);
  const currentSourceTime = useCallback(() => active?.currentTime ?? 0, [active]);

  return useMemo(
    () => ({
      isPlaying,
      sourceTime,
      editedTime: sourceToEditedTime(segments, sourceTime),
      editedDuration: totalLength(segments),
      currentSourceTime,
      seekToSourceTime,
      seekToEditedTime,
      togglePlay,
      pause,
    }),
    [isPlaying, sourceTime, segments, currentSourceTime, seekToSourceTime, seekToEditedTime, togglePlay, pause],
  );
}
