import { useId, type ChangeEvent, type ReactNode } from "react";

interface FileChooserButtonProps {
  readonly label: string;
  readonly icon: ReactNode;
  readonly accept: string;
  readonly disabled: boolean;
  readonly onChoose: (file: File) => void;
  readonly className?: string;
}

/**
 * A file chooser that looks like a button. The input sits just before its
 * label, hidden but focusable, so its keyboard focus can outline the label.
 * It is cleared after each choice so choosing the same file again counts.
 */
export function FileChooserButton({ label, icon, accept, disabled, onChoose, className = "" }: FileChooserButtonProps) {
  const inputId = useId();
  const choose = (event: ChangeEvent<HTMLInputElement>) => {
    const input = event.currentTarget;
    const file = input.files?.[0];
    input.value = "";
    if (file) onChoose(file);
  };
  return (
    <span className="studio-file-chooser">
      <input
        id={inputId}
        type="file"
        className="studio-file-input"
        accept={accept}
        disabled={disabled}
        onChange={choose}
      />
      <label
        htmlFor={inputId}
        className={`studio-panel-button ${className}`.trim()}
        data-disabled={disabled || undefined}
      >
        {icon}
        <span>{label}</span>
      </label>
    </span>
  );
}
