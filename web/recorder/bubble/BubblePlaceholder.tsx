import type { PlaceholderKind } from "./bubbleView";

const CAPTIONS: Record<PlaceholderKind, string> = {
  loading: "Starting camera",
  off: "Camera off",
  preview: "You",
};

/** A head-and-shoulders picture standing in for the camera. */
export function BubblePlaceholder({ kind, compact }: { kind: PlaceholderKind; compact: boolean }) {
  const caption = CAPTIONS[kind] ?? CAPTIONS.preview;
  return (
    <div className="bubble-idle" data-kind={kind} data-compact={compact} role="img" aria-label={caption}>
      <span className="bubble-idle-glow" />
      <span className="bubble-idle-figure">
        <span className="bubble-idle-head" />
        <span className="bubble-idle-shoulders" />
      </span>
      {!compact && (
        <span className="bubble-idle-caption" aria-hidden="true">
          {caption}
        </span>
      )}
    </div>
  );
}
