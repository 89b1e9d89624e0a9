import { Monitor } from "lucide-react";
import type { CaptureTargetTile } from "./captureTargetListing";

type CaptureTargetGridProps = {
  targets: readonly CaptureTargetTile[];
  hint: string | null;
  selectedId: string;
  onSelect: (id: string) => void;
};

/** The host's displays or windows as picture tiles, with the listing's hint above them. */
export function CaptureTargetGrid({ targets, hint, selectedId, onSelect }: CaptureTargetGridProps) {
  return (
    <div className="capture-targets">
      {hint && (
        <p className="capture-targets-hint" role="status">
          {hint}
        </p>
      )}
      {targets.length > 0 && (
        <ul className="capture-targets-grid" aria-label="Capture targets">
          {targets.map((target) => {
            const selected = target.id === selectedId;
            return (
              <li key={target.id}>
                <button
                  type="button"
                  className={`capture-target${selected ? " capture-target--selected" : ""}`}
                  aria-pressed={selected}
                  title={target.name}
                  onClick={() => onSelect(target.id)}
                >
                  <span className="capture-target-frame">
                    {target.thumbnail ? (
                      <img src={target.thumbnail} alt="" draggable={false} />
                    ) : (
                      <Monitor size={20} aria-hidden="true" />
                    )}
                  </span>
                  <span className="capture-target-name">{target.name}</span>
                </button>
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}
