import { describe, expect, it } from "vitest";
import { makeFakeCanvas } from "../testing/fakeMedia";
import { drawBubbleBorder } from "./bubbleDrawing";

const box = { x: 100, y: 100, side: 200 };

function strokesOf(style: string, canvasWidth: number) {
  const { canvas, calls } = makeFakeCanvas();
  canvas.width = canvasWidth;
  const context = canvas.getContext("2d")!;
  const strokes: { width: number; colour: string; ring: unknown[] }[] = [];
  let ring: unknown[] = [];
  const original = context.stroke.bind(context);
  context.arc = ((...args: unknown[]) => void (ring = args)) as typeof context.arc;
  context.stroke = () => {
    strokes.push({ width: context.lineWidth, colour: String(context.strokeStyle), ring });
    original();
  };
  drawBubbleBorder(context, box, "circle", style as "pro");
  return { strokes, calls };
}

describe("drawBubbleBorder", () => {
  it("minimal: four soft shadow rings, then a 42% white line of width p", () => {
    const { strokes } = strokesOf("minimal", 1920);
    expect(strokes.map((stroke) => stroke.colour)).toEqual([
      "rgba(0, 0, 0, 0.28)",
      "rgba(0, 0, 0, 0.21)",
      "rgba(0, 0, 0, 0.14)",
      "rgba(0, 0, 0, 0.07)",
      "rgba(255, 255, 255, 0.42)",
    ]);
    expect(strokes[0].ring).toEqual([200, 200, 100 + 0.9 * 4, 0, Math.PI * 2]);
    expect(strokes.at(-1)?.width).toBe(3);
  });

  it("pro: five shadow rings, a faint outer line grown by 1.5, then the bright line", () => {
    const { strokes } = strokesOf("pro", 1280);
    expect(strokes).toHaveLength(7);
    expect(strokes[5]).toMatchObject({
      width: 2,
      colour: "rgba(255, 255, 255, 0.18)",
      ring: [200, 200, 101.5, 0, Math.PI * 2],
    });
    expect(strokes[6]).toMatchObject({ width: 2, colour: "rgba(255, 255, 255, 0.72)" });
  });

  it("brand (and unknown styles): accent glow, accent line and an inner white line", () => {
    for (const style of ["brand", "neon"]) {
      const { strokes } = strokesOf(style, 800);
      expect(strokes.slice(0, 5).map((stroke) => stroke.width)).toEqual([1.5, 1.5, 1.5, 1.5, 1.5]);
      expect(strokes[0].colour).toBe("rgba(98, 93, 245, 0.4)");
      expect(strokes[5]).toMatchObject({ width: 2.5, colour: "#625df5" });
      expect(strokes[6]).toMatchObject({
        width: 1.125,
        colour: "rgba(255, 255, 255, 0.28)",
        ring: [200, 200, 97.5, 0, Math.PI * 2],
      });
    }
  });
});
