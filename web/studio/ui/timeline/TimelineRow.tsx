import type { ReactNode } from "react";

/** One track: its name in the label column, its content on the time axis. */
export function TimelineRow({ label, height, children }: { label: string; height: number; children: ReactNode }) {
  return (
    <div className="studio-timeline-row" style={{ height }}>
      <span className="studio-timeline-row-label">{label}</span>
      <div className="studio-timeline-lane">{children}</div>
    </div>
  );
}
