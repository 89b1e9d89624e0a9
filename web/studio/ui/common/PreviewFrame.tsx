import { useState, type ReactNode } from "react";
import type { AspectRatio } from "../../model/types";
import { fitFrame } from "./stageFit";
import { useElementSize } from "../../../ui/useElementSize";

interface PreviewFrameProps {
  readonly aspectRatio: AspectRatio;
  readonly children: ReactNode;
}

/** A frame of the project's aspect ratio, centred and as large as its area allows. */
export function PreviewFrame({ aspectRatio, children }: PreviewFrameProps) {
  const [area, setArea] = useState<HTMLDivElement | null>(null);
  const frame = fitFrame(useElementSize(area), aspectRatio);
  return (
    <div ref={setArea} className="studio-preview-frame-area">
      <div
        className="studio-preview-frame"
        data-aspect={aspectRatio}
        style={frame.width > 0 ? { width: frame.width, height: frame.height } : undefined}
      >
        {children}
      </div>
    </div>
  );
}
