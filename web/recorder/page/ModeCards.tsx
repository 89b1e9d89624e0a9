import type { CSSProperties } from "react";
import { Camera, Check, Monitor, Video, Volume2, type LucideIcon } from "lucide-react";
import { ACCENT_TINT, RECORDING_MODES, type ModeIcon } from "../preferences/options";
import type { RecordingMode } from "../preferences/preferences";

const MODE_ICONS: Record<ModeIcon, LucideIcon> = {
  monitor: Monitor,
  "video-camera": Video,
  speaker: Volume2,
  camera: Camera,
};

type ModeCardsProps = {
  mode: RecordingMode;
  onChoose: (mode: RecordingMode) => void;
};

/** The four recording modes as cards; the one the preferences amount to is pressed. */
export function ModeCards({ mode, onChoose }: ModeCardsProps) {
  return (
    <ul className="mode-cards" aria-label="Recording modes">
      {RECORDING_MODES.map((descriptor) => {
        const Icon = MODE_ICONS[descriptor.icon];
        const active = descriptor.id === mode;
        // Chromium 102 has no color-mix(), so the soft tint is the hex colour with an alpha byte.
        const accent = descriptor.tint === ACCENT_TINT;
        const tint = accent ? "var(--accent)" : descriptor.tint;
        const softTint = accent ? "var(--accent-soft)" : `${descriptor.tint}24`;
        return (
          <li key={descriptor.id} className="mode-cards-item">
            <button
              type="button"
              className={`mode-card${active ? " mode-card--active" : ""}`}
              aria-pressed={active}
              style={{ "--mode-tint": tint, "--mode-tint-soft": softTint } as CSSProperties}
              onClick={() => onChoose(descriptor.id)}
            >
              <span className="mode-card-icon" aria-hidden="true">
                <Icon size={18} />
              </span>
              <span className="mode-card-title">{descriptor.title}</span>
              <span className="mode-card-description">{descriptor.description}</span>
              {active && (
                <span className="mode-card-check" aria-hidden="true">
                  <Check size={11} strokeWidth={3} />
                </span>
              )}
            </button>
          </li>
        );
      })}
    </ul>
  );
}
