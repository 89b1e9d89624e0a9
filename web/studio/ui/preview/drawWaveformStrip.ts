// Paints a laid-out waveform strip on a 2D canvas context sized in strip pixels.
import { layoutWaveformStrip, type WaveformStripInput } from "./waveformStrip";

const PLAYED = "rgb(96 165 250 / 0.9)";
const UNPLAYED = "rgb(96 165 250 / 0.35)";
const PLAYHEAD = "rgb(147 197 253 / 0.95)";
const LOADING = "rgb(147 197 253 / 0.7)";
const PLAYHEAD_TOP = 0.22;
const PLAYHEAD_WIDTH = 2;

type StripContext = Pick<
  CanvasRenderingContext2D,
  "clearRect" | "fillRect" | "fillText" | "createLinearGradient" | "fillStyle" | "font" | "textAlign" | "textBaseline"
>;

export function drawWaveformStrip(context: StripContext, input: WaveformStripInput): void {
  const { width, height } = input;
  context.clearRect(0, 0, width, height);

  // The fade keeps the bars readable over any picture without hiding its top.
  const shade = context.createLinearGradient(0, 0, 0, height);
  shade.addColorStop(0, "rgb(0 0 0 / 0)");
  shade.addColorStop(0.35, "rgb(0 0 0 / 0.55)");
  shade.addColorStop(1, "rgb(0 0 0 / 0.82)");
  context.fillStyle = shade;
  context.fillRect(0, 0, width, height);

  const layout = layoutWaveformStrip(input);
  if (layout.kind === "empty") {
    if (!layout.loadingMark) return;
    context.font = "11px 'IBM Plex Sans', sans-serif";
    context.textAlign = "center";
    context.textBaseline = "middle";
    context.fillStyle = LOADING;
    context.fillText("…", width / 2, height * 0.62);
    return;
  }

  for (const bar of layout.bars) {
    context.fillStyle = bar.played ? PLAYED : UNPLAYED;
    context.fillRect(bar.x, bar.y, bar.width, bar.height);
  }
  context.fillStyle = PLAYHEAD;
  const top = height * PLAYHEAD_TOP;
  context.fillRect(layout.playheadX - PLAYHEAD_WIDTH / 2, top, PLAYHEAD_WIDTH, height - top);
}
