import { act, fireEvent, screen } from "@testing-library/react";
import { useState } from "react";
import type { StudioProjectController } from "../../state/useStudioProject";
import type { SelectedOverlay } from "../common/studioKeyboard";
import { renderWithProject } from "../panels/testing";
import { PreviewStage } from "./PreviewStage";

// jsdom has no pointer events; a mouse event with a pointer id is all the stage reads.
class TestPointerEvent extends MouseEvent {
  readonly pointerId: number;
  constructor(type: string, init: PointerEventInit = {}) {
    super(type, init);
    this.pointerId = init.pointerId ?? 1;
  }
}

beforeAll(() => {
  vi.stubGlobal("PointerEvent", TestPointerEvent);
  HTMLElement.prototype.setPointerCapture = () => undefined;
});

// jsdom cannot draw: overlays are laid out by their measured areas only, and
// the drawing has its own tests in the real app.
beforeEach(() => {
  vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(null);
});
afterEach(() => vi.restoreAllMocks());
afterAll(() => vi.unstubAllGlobals());

interface StageOptions {
  readonly sourceTime?: number;
  readonly showSafeZones?: boolean;
  readonly mediaUrls?: ReadonlyMap<string, string>;
  readonly onLoadedMetadata?: (duration: number) => void;
}

function Stage({ controller, options }: { controller: StudioProjectController; options: StageOptions }) {
  const [selected, setSelected] = useState<SelectedOverlay | null>(null);
  return (
    <PreviewStage
      url="blob:recording"
      project={controller.project!}
      mediaUrls={options.mediaUrls ?? new Map()}
      sourceTime={options.sourceTime ?? 1}
      sourceDuration={10}
      selectedOverlay={selected}
      showSafeZones={options.showSafeZones ?? false}
      waveform={{ peaks: null, loading: false }}
      onVideo={() => undefined}
      onLoadedMetadata={options.onLoadedMetadata ?? (() => undefined)}
      onSelectOverlay={setSelected}
      onMoveOverlay={(kind, id, x, y) => controller.updateOverlayPosition(kind, id, { x, y }, { history: "ignore" })}
      onDragComplete={controller.finalizeOverlayEdit}
    />
  );
}

async function renderStage(options: StageOptions = {}) {
  return renderWithProject((context) => <Stage controller={context.controller!} options={options} />);
}

function layerAt(rect: { left: number; top: number; width: number; height: number }) {
  const layer = document.querySelector<HTMLElement>(".studio-overlay-layer")!;
  layer.getBoundingClientRect = () => DOMRect.fromRect({ x: rect.left, y: rect.top, ...rect });
  return layer;
}

describe("PreviewStage overlays", () => {
  it("lays a text overlay over its drawing's area, in output pixels about its anchor", async () => {
    const harness = await renderStage();
    act(() => harness.controller().addTextLayer("Hello there", 0));
    const title = screen.getByRole("button", { name: "Hello there" });
    const area = () => ({
      left: parseFloat(title.style.left),
      top: parseFloat(title.style.top),
      width: parseFloat(title.style.width),
      height: parseFloat(title.style.height),
    });
    const small = area();
    // Centred on 50 % of the 1920 pixel frame, its baseline on 85 % of 1080.
    expect(small.left + small.width / 2).toBeCloseTo(960, 0);
    expect(small.top).toBeLessThan(918);
    expect(small.top + small.height).toBeGreaterThan(918);
    act(() => harness.controller().updateTextLayer(harness.project().textLayers[0].id, { fontSize: 64 }));
    expect(area().width).toBeGreaterThan(small.width * 1.5);
    expect(area().height).toBeGreaterThan(small.height * 1.3);
  });

  it("records no history while the drag moves and keeps the anchor inside the frame", async () => {
    const harness = await renderStage();
    act(() => harness.controller().addTextLayer("Drag me", 0));
    layerAt({ left: 0, top: 0, width: 400, height: 200 });
    const title = screen.getByRole("button", { name: "Drag me" });

    fireEvent.pointerDown(title, { button: 0, pointerId: 7, clientX: 200, clientY: 170 });
    expect(title.getAttribute("aria-pressed")).toBe("true");
    fireEvent.pointerMove(title, { pointerId: 7, clientX: 100, clientY: 50 });
    fireEvent.pointerMove(title, { pointerId: 7, clientX: 900, clientY: -40 });
    expect(harness.project().textLayers[0]).toMatchObject({ x: 100, y: 0 });
    // Still dragging: the only undo step is the one that added the text.
    act(() => harness.controller().undo());
    expect(harness.project().textLayers).toEqual([]);
  });

  it("makes the whole drag one undo step", async () => {
    const harness = await renderStage();
    act(() => harness.controller().addTextLayer("Drag me", 0));
    layerAt({ left: 0, top: 0, width: 400, height: 200 });
    const title = screen.getByRole("button", { name: "Drag me" });

    fireEvent.pointerDown(title, { button: 0, pointerId: 7, clientX: 200, clientY: 170 });
    fireEvent.pointerMove(title, { pointerId: 7, clientX: 100, clientY: 50 });
    fireEvent.pointerMove(title, { pointerId: 7, clientX: 40, clientY: 20 });
    fireEvent.pointerUp(title, { pointerId: 7, clientX: 40, clientY: 20 });
    expect(harness.project().textLayers[0]).toMatchObject({ x: 10, y: 10 });

    act(() => harness.controller().undo());
    expect(harness.project().textLayers[0]).toMatchObject({ x: 50, y: 85 });
    act(() => harness.controller().undo());
    expect(harness.project().textLayers).toEqual([]);
  });

  it("records nothing for a press without a move", async () => {
    const harness = await renderStage();
    act(() => harness.controller().addTextLayer("Just select", 0));
    const title = screen.getByRole("button", { name: "Just select" });
    fireEvent.pointerDown(title, { button: 0, pointerId: 3 });
    fireEvent.pointerUp(title, { pointerId: 3 });
    act(() => harness.controller().undo());
    expect(harness.project().textLayers).toEqual([]);
  });

  it("clears the selection on a click on empty space and keeps it on a click on the overlay", async () => {
    const harness = await renderStage();
    act(() => harness.controller().addCaption("Subtitle", 0));
    const caption = screen.getByRole("button", { name: "Subtitle" });
    fireEvent.pointerDown(caption, { button: 0 });
    fireEvent.pointerUp(caption);
    fireEvent.click(caption);
    expect(caption.getAttribute("aria-pressed")).toBe("true");

    fireEvent.click(layerAt({ left: 0, top: 0, width: 400, height: 200 }));
    expect(caption.getAttribute("aria-pressed")).toBe("false");
  });

  it("shows media layers of pictures but not of sounds or files without a URL", async () => {
    const urls = new Map<string, string>();
    const harness = await renderStage({ mediaUrls: urls });
    await act(async () => {
      await harness.controller().importMediaAsset(new File(["png"], "logo.png", { type: "image/png" }));
      await harness.controller().importMediaAsset(new File(["mp3"], "song.mp3", { type: "audio/mpeg" }));
      await harness.controller().importMediaAsset(new File(["png"], "lost.png", { type: "image/png" }));
    });
    const [logo, song, lost] = harness.project().mediaAssets;
    urls.set(logo.id, "blob:logo").set(song.id, "blob:song");
    act(() => {
      for (const asset of [logo, song, lost]) harness.controller().addMediaLayer(asset.id, 0);
    });
    act(() => harness.controller().updateMediaLayer(harness.project().mediaLayers[0].id, { opacity: 40 }));
    const shown = document.querySelectorAll<HTMLImageElement>('[data-kind="media"] img');
    expect([...shown].map((image) => image.getAttribute("src"))).toEqual(["blob:logo"]);
    expect(shown[0].style.opacity).toBe("0.4");
  });
});

describe("PreviewStage framing", () => {
  it.each([
    ["16:9", true, false],
    ["1:1", true, false],
    ["9:16", true, true],
    ["9:16", false, false],
  ] as const)("with %s and the toggle %s the safe-zone guide shows: %s", async (aspectRatio, toggle, shows) => {
    const harness = await renderStage({ showSafeZones: toggle });
    act(() => harness.controller().setTransform({ aspectRatio }));
    expect(document.querySelector(".studio-safe-zones") !== null).toBe(shows);
  });

  it("frames, crops and colours the picture by the export's numbers, over a blurred copy", async () => {
    const harness = await renderStage();
    act(() => {
      harness.controller().setTransform({ scale: 120, rotation: 90 });
      harness.controller().setAdjust({ cropTop: 10, backgroundType: "blur", backgroundBlur: 20, frameFit: "fill" });
      harness.controller().setEffects({ preset: "mono" });
      harness.controller().addCaption("Over everything", 0);
    });
    const frame = document.querySelector<HTMLElement>(".studio-stage-frame")!;
    expect([frame.style.width, frame.style.height]).toEqual(["1920px", "1080px"]);
    expect(document.querySelector<HTMLElement>(".studio-stage-crop")!.style.clipPath).toBe("inset(10% 0% 0% 0%)");
    // Until the video reports its size it is taken as the frame's: filling the
    // 1920 x 972 crop needs scale 1, times the user's 120 %, about the centre.
    const picture = document.querySelector<HTMLVideoElement>(".studio-stage-picture")!;
    expect([picture.style.left, picture.style.top, picture.style.width, picture.style.height]).toEqual([
      "-192px",
      "-108px",
      "2304px",
      "1296px",
    ]);
    expect(picture.style.transform).toMatch(/^rotate\(1\.57\d*rad\)$/);
    expect(picture.style.filter).toContain("grayscale(1)");
    const backdrop = document.querySelector<HTMLVideoElement>(".studio-stage-backdrop")!;
    expect(backdrop.muted).toBe(true);
    expect(backdrop.style.filter).toBe("blur(20px)");
    expect(parseFloat(backdrop.style.width)).toBeCloseTo(1920 * 1.08);
    // Overlays are neither cropped nor turned with the picture.
    expect(document.querySelector(".studio-stage-crop .studio-overlay")).toBeNull();
    expect(document.querySelector(".studio-stage-frame > .studio-overlay-layer .studio-overlay")).not.toBeNull();
  });

  it("shows the waveform strip only when it is switched on", async () => {
    const harness = await renderStage();
    expect(document.querySelector(".studio-waveform-strip")).toBeNull();
    act(() => harness.controller().setAudioSettings({ waveformOnVideo: true }));
    expect(document.querySelector(".studio-waveform-strip")).not.toBeNull();
  });

  it.each([
    [12.5, [12.5]],
    [Infinity, []],
  ])("reports a loaded duration of %s as %j", async (duration, expected) => {
    const reported: number[] = [];
    await renderStage({ onLoadedMetadata: (value) => void reported.push(value) });
    const picture = document.querySelector<HTMLVideoElement>(".studio-stage-picture")!;
    Object.defineProperty(picture, "duration", { value: duration });
    fireEvent.loadedMetadata(picture);
    expect(reported).toEqual(expected);
  });
});
