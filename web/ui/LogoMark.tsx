import { useId } from "react";

const VIEW_WIDTH = 30;
const VIEW_HEIGHT = 21.2;

/** The Kavio mark: a lens-like gradient tile with a round hole. Decorative. */
export function LogoMark({ width }: { width: number }) {
  // Several marks can share a page; each needs its own gradient and mask.
  // React's ids contain characters that break url(#…) references, so keep only the safe ones.
  const id = `logo${useId().replace(/[^a-zA-Z0-9_-]/g, "")}`;
  const gradientId = `${id}-gradient`;
  const maskId = `${id}-mask`;
  return (
    <svg
      className="logo-mark"
      width={width}
      height={Math.round((width * VIEW_HEIGHT) / VIEW_WIDTH)}
      viewBox={`0 0 ${VIEW_WIDTH} ${VIEW_HEIGHT}`}
      aria-hidden="true"
      focusable="false"
    >
      <defs>
        <radialGradient id={gradientId} cx={VIEW_WIDTH / 2} cy={VIEW_HEIGHT / 2} r="15" gradientUnits="userSpaceOnUse">
          <stop offset="0" stopColor="#7dd3fc" />
          <stop offset="0.28" stopColor="#38bdf8" />
          <stop offset="0.58" stopColor="#2563eb" />
          <stop offset="1" stopColor="#1e3a8a" />
        </radialGradient>
        <mask id={maskId}>
          <rect width={VIEW_WIDTH} height={VIEW_HEIGHT} fill="#fff" />
          <circle cx={VIEW_WIDTH / 2} cy={VIEW_HEIGHT / 2} r="5.2" fill="#000" />
        </mask>
      </defs>
      <rect width={VIEW_WIDTH} height={VIEW_HEIGHT} rx="5.5" fill={`url(#${gradientId})`} mask={`url(#${maskId})`} />
    </svg>
  );
}
