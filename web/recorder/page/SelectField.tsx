import { useId, type ReactNode } from "react";
import type { Option } from "../preferences/options";
import "./select-field.css";

type SelectFieldProps<Value> = {
  label: string;
  icon: ReactNode;
  options: readonly Option<Value>[];
  value: Value;
  onChange: (value: Value) => void;
  disabled?: boolean;
};

/**
 * A labelled native drop-down. Option values may be booleans, which a native
 * select cannot carry, so the element works with positions in the list.
 */
export function SelectField<Value>({ label, icon, options, value, onChange, disabled }: SelectFieldProps<Value>) {
  const id = useId();
  const selectedIndex = options.findIndex((option) => option.value === value);
  return (
    <div className="select-field">
      <label className="select-field-caption" htmlFor={id}>
        <span className="select-field-icon" aria-hidden="true">
          {icon}
        </span>
        {label}
      </label>
      <select
        id={id}
        className="select-field-input"
        value={String(Math.max(selectedIndex, 0))}
        disabled={disabled}
        onChange={(event) => onChange(options[Number(event.target.value)].value)}
      >
        {options.map((option, index) => (
          <option key={option.label} value={String(index)}>
            {option.label}
          </option>
        ))}
      </select>
    </div>
  );
}
