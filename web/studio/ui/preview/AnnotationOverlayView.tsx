import { Circle, Highlighter } from "lucide-react";
import type { AnnotationLayer } from "../../model/types";

/** A callout, circle or underline note as it shows over the picture. */
export function AnnotationOverlayView({ layer }: { readonly layer: AnnotationLayer }) {
  switch (layer.style) {
    case "callout":
      return (
        <span className="studio-annotation studio-annotation--callout">
          <Highlighter size={14} className="studio-annotation-marker" aria-hidden="true" />
          <span>{layer.content}</span>
        </span>
      );
    case "circle":
      return (
        <span className="studio-annotation studio-annotation--circle">
          <Circle size={42} className="studio-annotation-ring" aria-hidden="true" />
          <span className="studio-annotation-label">{layer.content}</span>
        </span>
      );
    case "underline":
      return <span className="studio-annotation studio-annotation--underline">{layer.content}</span>;
  }
}
