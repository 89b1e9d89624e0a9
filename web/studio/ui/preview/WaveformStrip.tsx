import { useEffect, useState } from "react";
import { useElementSize } from "../../../ui/useElementSize";
import { drawWaveformStrip } from "./drawWaveformStrip";

interface WaveformStripProps {
  readonly peaks: readonly number[] | null;
  readonly loading: boolean;
  readonly duration: number;
  readonly sourceTime: number;
  /** How much the stage the strip lies on is scaled on screen. */
  readonly stageScale: number;
}

/** The recording's waveform along the bottom of the picture, with the playhead on it. */
export function WaveformStrip({ peaks, loading, duration, sourceTime, stageScale }: WaveformStripProps) {
  const [canvas, setCanvas] = useState<HTMLCanvasElement | null>(null);
  const { width, height } = useElementSize(canvas);

  useEffect(() => {
    const context = canvas?.getContext("2d");
    if (!canvas || !context || width <= 0 || height <= 0) return;
    // Drawn in the pixels the strip shows on the scaled stage, so bars and
    // the playhead keep their on-screen widths at any preview size; backing
    // pixels at the display's density keep thin bars sharp.
    const shown = stageScale > 0 ? stageScale : 1;
    const ratio = window.devicePixelRatio || 1;
    const size = { width: width * shown, height: height * shown };
    canvas.width = Math.round(size.width * ratio);
    canvas.height = Math.round(size.height * ratio);
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    drawWaveformStrip(context, { peaks, loading, duration, sourceTime, ...size });
  }, [canvas, width, height, peaks, loading, duration, sourceTime, stageScale]);

  return <canvas ref={setCanvas} className="studio-waveform-strip" aria-hidden="true" />;
}
