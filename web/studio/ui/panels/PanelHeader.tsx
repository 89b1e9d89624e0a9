import type { ReactNode } from "react";

interface PanelHeaderProps {
  readonly title: string;
  readonly hint?: string;
  /** Actions at the right of the title, such as the media panel's import. */
  readonly actions?: ReactNode;
}

export function PanelHeader({ title, hint, actions }: PanelHeaderProps) {
  return (
    <header className="studio-panel-header">
      <div className="studio-panel-heading">
        <h2 className="studio-panel-title">{title}</h2>
        {actions}
      </div>
      {hint && <p className="studio-panel-hint">{hint}</p>}
    </header>
  );
}
