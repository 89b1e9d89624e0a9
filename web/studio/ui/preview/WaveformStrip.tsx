import { useEffect, useState } from "react";
import { useElementSize } from "../editor/useElementSize";
import { drawWaveformStrip } from "./drawWaveformStrip";

interface WaveformStripProps {
  readonly peaks: readonly number[] | null;
  readonly loading: boolean;
  readonly duration: number;
  readonly sourceTime: number;
}

/** The recording's waveform along the bottom of the picture, with the playhead on it. */
export function WaveformStrip({ peaks, loading, duration, sourceTime }: WaveformStripProps) {
  const [canvas, setCanvas] = useState<HTMLCanvasElement | null>(null);
  const { width, height } = useElementSize(canvas);

  useEffect(() => {
    const context = canvas?.getContext("2d");
    if (!canvas || !context || width <= 0 || height <= 0) return;
    // Backing pixels at the display's density keep thin bars sharp; drawing stays in strip pixels.
    const ratio = window.devicePixelRatio || 1;
    canvas.width = Math.round(width * ratio);
    canvas.height = Math.round(height * ratio);
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    drawWaveformStrip(context, { peaks, loading, duration, sourceTime, width, height });
  }, [canvas, width, height, peaks, loading, duration, sourceTime]);

  return <canvas ref={setCanvas} className="studio-waveform-strip" aria-hidden="true" />;
}
