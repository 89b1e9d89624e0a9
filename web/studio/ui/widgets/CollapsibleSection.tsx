import { ChevronDown } from "lucide-react";
import { useId, type ReactNode } from "react";
import "./widgets.css";

interface CollapsibleSectionProps {
  readonly title: string;
  readonly open: boolean;
  readonly onToggle: () => void;
  readonly disabled?: boolean;
  readonly children: ReactNode;
}

export function CollapsibleSection({ title, open, onToggle, disabled = false, children }: CollapsibleSectionProps) {
  const contentId = useId();
  return (
    <section className="studio-collapsible" data-open={open}>
      <button
        type="button"
        className="studio-collapsible-header"
        aria-expanded={open}
        aria-controls={contentId}
        disabled={disabled}
        onClick={onToggle}
      >
        <span>{title}</span>
        <ChevronDown className="studio-collapsible-chevron" size={15} aria-hidden="true" />
      </button>
      {open && (
        <div id={contentId} className="studio-collapsible-content">
          {children}
        </div>
      )}
    </section>
  );
}
