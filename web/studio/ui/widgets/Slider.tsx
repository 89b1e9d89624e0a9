import type { CSSProperties } from "react";
import "./widgets.css";

interface SliderProps {
  readonly label: string;
  readonly value: number;
  readonly onChange: (value: number) => void;
  readonly min?: number;
  readonly max?: number;
  readonly step?: number;
  /** Written right after the value, e.g. "%" or " ms". */
  readonly suffix?: string;
  /** How the value reads next to the label; whole numbers unless given. */
  readonly formatValue?: (value: number) => string;
  /** False where the value is already shown elsewhere. */
  readonly showValue?: boolean;
  readonly disabled?: boolean;
}

function wholeNumber(value: number): string {
  return String(Math.round(value));
}

/** The fraction of the track a value fills, kept on the track for values outside the range. */
export function trackFraction(value: number, min: number, max: number): number {
  if (max <= min) return 0;
  return Math.min(1, Math.max(0, (value - min) / (max - min)));
}

export function Slider({
  label,
  value,
  onChange,
  min = 0,
  max = 200,
  step = 1,
  suffix = "",
  formatValue = wholeNumber,
  showValue = true,
  disabled = false,
}: SliderProps) {
  const fill = { "--slider-fill": `${trackFraction(value, min, max) * 100}%` } as CSSProperties;
  return (
    <div className="studio-slider" data-disabled={disabled || undefined}>
      <div className="studio-slider-label">
        <span>{label}</span>
        {showValue && (
          <span className="studio-slider-value">
            {formatValue(value)}
            {suffix}
          </span>
        )}
      </div>
      <div className="studio-slider-track" style={fill}>
        {/* The input comes first so its keyboard focus can light up the thumb drawn after it. */}
        <input
          type="range"
          className="studio-slider-input"
          aria-label={label}
          min={min}
          max={max}
          step={step}
          value={value}
          disabled={disabled}
          onChange={(event) => onChange(Number(event.currentTarget.value))}
        />
        <span className="studio-slider-fill" aria-hidden="true" />
        <span className="studio-slider-thumb" aria-hidden="true" />
      </div>
    </div>
  );
}
