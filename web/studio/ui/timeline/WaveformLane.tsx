import { useEffect, useState } from "react";
import type { Segment } from "../../model/types";
import { useElementSize } from "../../../ui/useElementSize";
import { waveformBars } from "./waveformBars";

interface WaveformLaneProps {
  readonly peaks: readonly number[] | null;
  /** A "…" shows only while loading; peaks that cannot be computed leave the lane empty. */
  readonly loading: boolean;
  readonly segments: readonly Segment[];
  readonly sourceDuration: number;
}

const DEFAULT_BAR_COLOUR = "#2563eb";
const DEFAULT_LOADING_COLOUR = "#94a3b8";

function styleColour(element: Element, variable: string, fallback: string): string {
  return getComputedStyle(element).getPropertyValue(variable).trim() || fallback;
}

/** The recording's loudness along the axis; a faint "…" while the peaks are computed. */
export function WaveformLane({ peaks, loading, segments, sourceDuration }: WaveformLaneProps) {
  const [lane, setLane] = useState<HTMLDivElement | null>(null);
  const [canvas, setCanvas] = useState<HTMLCanvasElement | null>(null);
  const { width, height } = useElementSize(lane);

  useEffect(() => {
    // Nothing to draw before the lane has been measured.
    if (!canvas || width <= 0 || height <= 0) return;
    const ratio = window.devicePixelRatio || 1;
    canvas.width = Math.round(width * ratio);
    canvas.height = Math.round(height * ratio);
    const context = canvas.getContext("2d");
    if (!context) return;
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    context.clearRect(0, 0, width, height);

    if (!peaks || peaks.length === 0 || sourceDuration <= 0) {
      if (!loading) return;
      context.fillStyle = styleColour(canvas, "--text-faint", DEFAULT_LOADING_COLOUR);
      context.font = "10px 'IBM Plex Sans', sans-serif";
      context.textAlign = "center";
      context.textBaseline = "middle";
      context.fillText("…", width / 2, height / 2);
      return;
    }

    context.fillStyle = styleColour(canvas, "--accent", DEFAULT_BAR_COLOUR);
    for (const bar of waveformBars(peaks, segments, sourceDuration, width, height)) {
      context.globalAlpha = bar.opacity;
      context.beginPath();
      context.roundRect(bar.x, bar.y, bar.width, bar.height, bar.radius);
      context.fill();
    }
    context.globalAlpha = 1;
  }, [canvas, width, height, peaks, segments, sourceDuration, loading]);

  return (
    <div className="studio-timeline-waveform" ref={setLane} data-loading={loading || undefined}>
      <canvas className="studio-timeline-waveform-canvas" ref={setCanvas} aria-hidden="true" />
    </div>
  );
}
