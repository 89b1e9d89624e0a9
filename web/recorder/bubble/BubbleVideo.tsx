import { useEffect, useRef } from "react";

/** The camera picture, mirrored like a mirror so the presenter's movements look natural. */
export function BubbleVideo({ stream, filter }: { stream: MediaStream; filter: string | null }) {
  const videoRef = useRef<HTMLVideoElement>(null);

  useEffect(() => {
    const video = videoRef.current;
    if (!video) return;
    video.srcObject = stream;
    // A refused start changes nothing: autoplay starts it as soon as it may.
    Promise.resolve()
      .then(() => video.play())
      .catch(() => {});
    return () => {
      if (video.srcObject === stream) video.srcObject = null;
    };
  }, [stream]);

  return (
    <video
      ref={videoRef}
      className="bubble-video"
      aria-label="Camera preview"
      muted
      autoPlay
      playsInline
      style={filter ? { filter } : undefined}
    />
  );
}
