// A badge must read the same over the preview's picture as in the exported file.
import { vi } from "vitest";
import { makeElement, makeProject } from "../model/testing/fixtures";
import type { ElementLayer } from "../model/types";
import { drawFrame } from "./drawFrame";
import { overlaySprite } from "./overlaySprites";

/** A 2D context that draws nothing and keeps the texts it was asked to fill. */
function recordingContext(): { context: CanvasRenderingContext2D; texts: string[] } {
  const texts: string[] = [];
  const canvas = { width: 1920, height: 1080 };
  const context = new Proxy({} as Record<string | symbol, unknown>, {
    get(target, property) {
      if (property === "canvas") return canvas;
      if (property === "fillText") return (text: string) => texts.push(text);
      if (property === "measureText") return (text: string) => ({ width: text.length * 8 });
      if (property in target) return target[property];
      return () => undefined;
    },
    set(target, property, value) {
      target[property] = value;
      return true;
    },
  });
  return { context: context as unknown as CanvasRenderingContext2D, texts };
}

function exportedText(badge: ElementLayer): string[] {
  const { context, texts } = recordingContext();
  const project = makeProject({ elementLayers: [badge] });
  drawFrame(context, project, document.createElement("video"), { byAsset: new Map(), release: () => undefined }, 1, 0);
  return texts;
}

/** The picture the preview shows and the host lays over its frames. */
function spriteText(badge: ElementLayer): string[] {
  const { context, texts } = recordingContext();
  const getContext = vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(context as never);
  try {
    overlaySprite(badge, { width: 1920, height: 1080 });
  } finally {
    getContext.mockRestore();
  }
  return texts;
}

describe("a badge's text", () => {
  const badge = { ...makeElement(0, 4), element: "badge" } as const;
  it.each([
    ["its label", { ...badge, label: "Sale" }, "Sale"],
    ["nothing once the label was cleared", { ...badge, label: "" }, ""],
    ["New while it has no label at all", badge, "New"],
  ])("is %s, in the preview's picture and in the page's export", (_name, layer, expected) => {
    expect(spriteText(layer)).toEqual([expected]);
    expect(exportedText(layer)).toEqual([expected]);
  });
});
