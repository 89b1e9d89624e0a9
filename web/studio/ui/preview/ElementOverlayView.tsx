import { ArrowUpRight, Frame, Tag } from "lucide-react";
import type { ElementLayer } from "../../model/types";
import { studioText } from "../text/studioText";

/** A badge, arrow, highlight or frame as it shows over the picture. */
export function ElementOverlayView({ layer }: { readonly layer: ElementLayer }) {
  switch (layer.element) {
    case "badge":
      return (
        <span className="studio-element studio-element--badge">
          <Tag size={12} aria-hidden="true" />
          {layer.label ?? studioText("studioElement_badge")}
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
