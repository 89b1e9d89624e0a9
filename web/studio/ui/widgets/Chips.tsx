import "./widgets.css";

export interface ChipOption<T extends string> {
  readonly value: T;
  readonly label: string;
}

interface ChipsProps<T extends string> {
  /** Names the group for assistive technology. */
  readonly label: string;
  readonly options: readonly ChipOption<T>[];
  /** The active chip's value; none is active when no option matches. */
  readonly value: T | null;
  readonly onChoose: (value: T) => void;
  readonly disabled?: boolean;
}

export function Chips<T extends string>({ label, options, value, onChoose, disabled = false }: ChipsProps<T>) {
  return (
    <div className="studio-chips" role="group" aria-label={label}>
      {options.map((option) => (
        <button
          key={option.value}
          type="button"
          className="studio-chip"
          aria-pressed={option.value === value}
          disabled={disabled}
          onClick={() => {
            // The active chip is already in force; choosing it again would only add an empty undo step.
            if (option.value !== value) onChoose(option.value);
          }}
        >
          {option.label}
        </button>
      ))}
    </div>
  );
}
