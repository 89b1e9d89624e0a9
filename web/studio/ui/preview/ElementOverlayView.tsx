import { ArrowUpRight, Frame, Tag } from "lucide-react";
import { badgeLabel } from "../../model/overlays";
import type { ElementLayer } from "../../model/types";

/** A badge, arrow, highlight or frame as it shows over the picture. */
export function ElementOverlayView({ layer }: { readonly layer: ElementLayer }) {
  switch (layer.element) {
    case "badge":
      return (
        <span className="studio-element studio-element--badge">
          <Tag size={12} aria-hidden="true" />
          {badgeLabel(layer)}
        </span>
      );
    case "arrow":
      return (
        <span className="studio-element studio-element--arrow">
          <ArrowUpRight size={22} aria-hidden="true" />
        </span>
      );
    case "highlight":
      return <span className="studio-element studio-element--highlight" />;
    case "frame":
      return (
        <span className="studio-element studio-element--frame">
          <Frame size={14} aria-hidden="true" />
        </span>
      );
  }
}
