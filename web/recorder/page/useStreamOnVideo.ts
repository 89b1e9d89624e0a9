import { useEffect, useRef } from "react";

/**
 * Plays a stream in the returned video element: attached when it changes and
 * let go of when it goes, unless the element has since been given another.
 */
export function useStreamOnVideo(stream: MediaStream | null) {
  const videoRef = useRef<HTMLVideoElement>(null);
  useEffect(() => {
    const video = videoRef.current;
    if (!video || !stream) return;
    video.srcObject = stream;
    // Autoplay policies may refuse; the muted element usually plays, and a refusal changes nothing here.
    video.play?.()?.catch(() => undefined);
    return () => {
      if (video.srcObject === stream) video.srcObject = null;
    };
  }, [stream]);
  return videoRef;
}
