import type { ReactNode } from "react";

interface PanelSectionProps {
  /** A small heading over the controls; none for a group that explains itself. */
  readonly label?: string;
  readonly children: ReactNode;
}

export function PanelSection({ label, children }: PanelSectionProps) {
  return (
    <section className="studio-panel-section">
      {label && <h3 className="studio-panel-label">{label}</h3>}
      {children}
    </section>
  );
}
