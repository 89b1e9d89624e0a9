import { act, fireEvent, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { makeSegment, makeText } from "../../model/testing/fixtures";
import { drag, renderDock, stubPointerEvents } from "./testing";

stubPointerEvents();

const segmentBlock = (id: string) =>
  document.querySelector<HTMLElement>(`[data-segment-block][data-segment-id="${id}"]`)!;
const overlayBlock = (id: string) =>
  document.querySelector<HTMLElement>(`[data-overlay-block][data-overlay-id="${id}"]`)!;
const ruler = () => document.querySelector<HTMLElement>(".studio-timeline-ruler-axis")!;
const button = (name: string) => screen.getByRole("button", { name });

describe("the timeline's blocks", () => {
  it.each([
    ["one segment carries no order badge", [makeSegment(0, 10, "only")], { only: null }],
    [
      "two segments carry their list positions wherever they sit",
      [makeSegment(5, 10, "late"), makeSegment(0, 5, "early")],
      { late: "1", early: "2" },
    ],
  ])("%s", async (_, segments, badges) => {
    await renderDock({ project: { segments } });
    for (const [id, badge] of Object.entries(badges)) {
      expect(segmentBlock(id).querySelector(".studio-timeline-badge")?.textContent ?? null).toBe(badge);
      within(segmentBlock(id)).getByText("Demo take");
    }
  });

  it("places a block at its source position and marks the selected one", async () => {
    await renderDock({ project: { segments: [makeSegment(5, 10, "late"), makeSegment(0, 2.5, "early")] } });
    expect(segmentBlock("early").style.left).toBe("0%");
    expect(segmentBlock("early").style.width).toBe("25%");
    expect(segmentBlock("late").style.left).toBe("50%");
    // The store selects the first segment in list order when the project loads.
    expect(segmentBlock("late").getAttribute("aria-pressed")).toBe("true");
    expect(segmentBlock("early").getAttribute("aria-pressed")).toBe("false");
  });

  it("stacks overlapping overlays in lanes", async () => {
    await renderDock({ project: { textLayers: [makeText(0, 4, "a"), makeText(4, 8, "b"), makeText(2, 6, "c")] } });
    expect(["a", "b", "c"].map((id) => overlayBlock(id).style.top)).toEqual(["0px", "0px", "29px"]);
    expect(screen.queryByText("Text, captions, and media overlays appear here")).toBeNull();
  });

  it("shows the overlay placeholder and no waveform row until asked for", async () => {
    const dock = await renderDock();
    screen.getByText("Text, captions, and media overlays appear here");
    expect(screen.queryByText("Audio")).toBeNull();
    act(() => dock.controller().setAudioSettings({ waveformOnTimeline: true }));
    screen.getByText("Audio");
    expect(document.querySelector(".studio-timeline-waveform")?.hasAttribute("data-loading")).toBe(true);
  });

  it("leaves the waveform lane empty, without the loading mark, when a recording has no peaks", async () => {
    const dock = await renderDock({ peaks: null, peaksLoading: false });
    act(() => dock.controller().setAudioSettings({ waveformOnTimeline: true }));
    screen.getByText("Audio");
    expect(document.querySelector(".studio-timeline-waveform")?.hasAttribute("data-loading")).toBe(false);
  });

  it("heads the tracks with the edit's length, which the preview's clock counts in, beside the original's", async () => {
    await renderDock({ sourceDuration: 35, project: { segments: [makeSegment(0, 10), makeSegment(20, 35)] } });
    screen.getByRole("heading", { name: "Timeline tracks" });
    screen.getByText("Add a waveform from Audio in the menu. Video and overlays live here too.");
    const heading = within(document.querySelector(".studio-timeline-heading")!);
    heading.getByText("Edited: 00:25");
    heading.getByText("Original: 00:35");
  });

  it("labels the ruler of a short recording in whole, distinct seconds at their places", async () => {
    await renderDock({ sourceDuration: 3.5, project: { segments: [makeSegment(0, 3.5)] } });
    const labels = [...document.querySelectorAll<HTMLElement>(".studio-timeline-ruler-label")];
    expect(labels.map((label) => label.textContent)).toEqual(["00:00", "00:01", "00:02", "00:03"]);
    expect(labels[2].style.left).toBe(`${(2 / 3.5) * 100}%`);
  });
});

describe("pressing and dragging on the timeline", () => {
  it("a click on a segment selects it and seeks to its start", async () => {
    const dock = await renderDock({ project: { segments: [makeSegment(0, 5, "a"), makeSegment(5, 10, "b")] } });
    const name = within(segmentBlock("b")).getByText("Demo take");
    drag(name, dock.tracks(), dock.xAt(7.5));
    expect(dock.seeks).toEqual([5]);
    expect(dock.controller().selectedSegmentId).toBe("b");
    expect(dock.controller().canUndo).toBe(false);
  });

  it("a click on an overlay selects it and seeks to its start, leaving it where it was", async () => {
    const dock = await renderDock({ project: { textLayers: [makeText(2, 6, "t")] } });
    drag(overlayBlock("t"), dock.tracks(), dock.xAt(3), dock.xAt(3.01));
    expect(dock.seeks).toEqual([2]);
    expect(overlayBlock("t").getAttribute("aria-pressed")).toBe("true");
    expect(dock.project().textLayers[0]).toMatchObject({ start: 2, end: 6 });
    expect(dock.controller().canUndo).toBe(false);
  });

  it("pressing the ruler at the middle of a 60-second recording seeks to 30 s and selects the segment there, and dragging keeps seeking", async () => {
    const segments = [makeSegment(0, 20, "a"), makeSegment(20, 40, "b"), makeSegment(40, 60, "c")];
    const dock = await renderDock({ sourceDuration: 60, project: { segments } });
    drag(ruler(), dock.tracks(), dock.xAt(30), dock.xAt(45), dock.xAt(90));
    expect(dock.seeks).toEqual([30, 45, 60]);
    expect(dock.controller().selectedSegmentId).toBe("b");
  });

  it("pressing the ruler on the instant a split's pieces share selects the piece that plays from there", async () => {
    const dock = await renderDock({ project: { segments: [makeSegment(0, 5, "left"), makeSegment(5, 10, "right")] } });
    drag(ruler(), dock.tracks(), dock.xAt(5));
    expect(dock.seeks).toEqual([5]);
    expect(dock.controller().selectedSegmentId).toBe("right");
  });

  it("pressing empty lane space clears the overlay selection", async () => {
    const dock = await renderDock({ project: { textLayers: [makeText(2, 6, "t")] } });
    drag(overlayBlock("t"), dock.tracks(), dock.xAt(3));
    drag(ruler(), dock.tracks(), dock.xAt(8));
    expect(overlayBlock("t").getAttribute("aria-pressed")).toBe("false");
  });

  it("ignores presses while the duration is unknown", async () => {
    const dock = await renderDock({ sourceDuration: 0 });
    drag(ruler(), dock.tracks(), 400, 500);
    expect(dock.seeks).toEqual([]);
  });

  it.each([
    ["end", 7, 6, { start: 0, end: 6 }],
    ["start", 2, 3, { start: 3, end: 10 }],
  ])(
    "trimming a segment's %s follows the pointer and records one undo step at the end",
    async (side, firstT, lastT, trimmed) => {
      const dock = await renderDock({ project: { segments: [makeSegment(0, 10, "s")] } });
      const handle = segmentBlock("s").querySelector(`[data-trim="${side}"]`)!;
      fireEvent.pointerDown(handle, { pointerId: 1, button: 0, clientX: dock.xAt(side === "end" ? 10 : 0) });
      fireEvent.pointerMove(dock.tracks(), { pointerId: 1, clientX: dock.xAt(firstT) });
      expect(dock.project().segments[0][side as "start" | "end"]).toBeCloseTo(firstT, 9);
      fireEvent.pointerMove(dock.tracks(), { pointerId: 1, clientX: dock.xAt(lastT) });
      expect(dock.controller().canUndo).toBe(false);
      fireEvent.pointerUp(dock.tracks(), { pointerId: 1, clientX: dock.xAt(lastT) });

      expect(dock.project().segments[0]).toMatchObject(trimmed);
      expect(dock.controller().canUndo).toBe(true);
      act(() => dock.controller().undo());
      expect(dock.project().segments[0]).toMatchObject({ start: 0, end: 10 });
    },
  );

  it("dragging an overlay's start handle near the playhead puts it on the playhead, as one undo step", async () => {
    const dock = await renderDock({ playhead: 3.37, project: { textLayers: [makeText(2, 6, "t")] } });
    const handle = overlayBlock("t").querySelector('[data-overlay-trim="start"]')!;
    fireEvent.pointerDown(handle, { pointerId: 1, button: 0, clientX: dock.xAt(2) });
    fireEvent.pointerMove(dock.tracks(), { pointerId: 1, clientX: dock.xAt(2.8) });
    fireEvent.pointerMove(dock.tracks(), { pointerId: 1, clientX: dock.xAt(3.3) });
    expect(dock.controller().canUndo).toBe(false);
    fireEvent.pointerUp(dock.tracks(), { pointerId: 1, clientX: dock.xAt(3.3) });

    expect(dock.project().textLayers[0]).toMatchObject({ start: 3.37, end: 6 });
    expect(overlayBlock("t").getAttribute("aria-pressed")).toBe("true");
    act(() => dock.controller().undo());
    expect(dock.project().textLayers[0]).toMatchObject({ start: 2, end: 6 });
  });

  it("moving a 4-second overlay to the end of a 10-second recording stops at 6–10 s, as one undo step", async () => {
    const dock = await renderDock({ project: { textLayers: [makeText(2, 6, "t")] } });
    drag(overlayBlock("t"), dock.tracks(), dock.xAt(3), dock.xAt(5), dock.xAt(9.5));
    expect(dock.project().textLayers[0]).toMatchObject({ start: 6, end: 10 });
    expect(dock.seeks).toEqual([]);
    act(() => dock.controller().undo());
    expect(dock.project().textLayers[0]).toMatchObject({ start: 2, end: 6 });
  });

  describe("reordering by drag", () => {
    const segments = [makeSegment(0, 5, "a"), makeSegment(5, 10, "b")];
    afterEach(() => {
      Reflect.deleteProperty(document, "elementFromPoint");
    });

    it.each([
      ["onto another segment moves it there", "b", ["b", "a"]],
      ["back onto itself leaves the order", "a", ["a", "b"]],
    ])("a drag %s", async (_, underPointer, order) => {
      const dock = await renderDock({ project: { segments } });
      document.elementFromPoint = () => segmentBlock(underPointer);
      const name = within(segmentBlock("a")).getByText("Demo take");
      fireEvent.pointerDown(name, { pointerId: 1, button: 0, clientX: dock.xAt(2) });
      fireEvent.pointerMove(dock.tracks(), { pointerId: 1, clientX: dock.xAt(7) });
      expect(segmentBlock("b").hasAttribute("data-drop-target")).toBe(underPointer === "b");
      fireEvent.pointerUp(dock.tracks(), { pointerId: 1, clientX: dock.xAt(7) });

      expect(dock.project().segments.map((segment) => segment.id)).toEqual(order);
      expect(document.querySelector("[data-drop-target]")).toBeNull();
      expect(dock.seeks).toEqual([]);
    });
  });

  it("Enter on a focused block selects it and seeks to its start, as a click does", async () => {
    const dock = await renderDock({
      project: { segments: [makeSegment(0, 5, "a"), makeSegment(5, 10, "b")], textLayers: [makeText(6, 8, "t")] },
    });
    segmentBlock("b").focus();
    await userEvent.keyboard("{Enter}");
    expect(dock.controller().selectedSegmentId).toBe("b");
    overlayBlock("t").focus();
    await userEvent.keyboard("{Enter}");
    expect(overlayBlock("t").getAttribute("aria-pressed")).toBe("true");
    expect(dock.seeks).toEqual([5, 6]);
  });

  it("a click on a chapter marker seeks to the chapter", async () => {
    const dock = await renderDock({ project: { chapters: [{ id: "c", label: "Intro over", time: 7.5 }] } });
    const marker = button("Intro over");
    fireEvent.pointerDown(marker, { pointerId: 1, button: 0, clientX: dock.xAt(7.4) });
    fireEvent.pointerUp(dock.tracks(), { pointerId: 1, clientX: dock.xAt(7.4) });
    fireEvent.click(marker);
    expect(dock.seeks).toEqual([7.5]);
  });
});

describe("the timeline's toolbar", () => {
  it("splits at the playhead and undoes and redoes through the project's history", async () => {
    const dock = await renderDock({ playhead: 4 });
    expect(button("Undo")).toHaveProperty("disabled", true);
    await userEvent.click(button("Split"));
    expect(dock.project().segments.map(({ start, end }) => [start, end])).toEqual([
      [0, 4],
      [4, 10],
    ]);
    await userEvent.click(button("Undo"));
    expect(dock.project().segments).toHaveLength(1);
    await userEvent.click(button("Redo"));
    expect(dock.project().segments).toHaveLength(2);
    expect(button("Redo")).toHaveProperty("disabled", true);
  });

  it("deletes the selected overlay first, then the selected section", async () => {
    const dock = await renderDock({
      project: { segments: [makeSegment(0, 5, "a"), makeSegment(5, 10, "b")], textLayers: [makeText(6, 8, "t")] },
    });
    drag(overlayBlock("t"), dock.tracks(), dock.xAt(7));
    await userEvent.click(button("Delete section"));
    expect(dock.project().textLayers).toEqual([]);
    expect(dock.project().segments).toHaveLength(2);
    await userEvent.click(button("Delete section"));
    expect(dock.project().segments.map((segment) => segment.id)).toEqual(["b"]);
  });

  it("resets all edits", async () => {
    const dock = await renderDock({ project: { segments: [makeSegment(1, 4, "a")], textLayers: [makeText(2, 3)] } });
    await userEvent.click(button("Reset all edits"));
    expect(dock.project().segments.map(({ start, end }) => [start, end])).toEqual([[0, 10]]);
    expect(dock.project().textLayers).toEqual([]);
  });

  it("zooms in steps of 20 between 40 and 200; below 100 the tracks keep the body's width", async () => {
    const dock = await renderDock();
    const width = () => dock.tracks().style.width;
    const zoom = () => screen.getByRole("slider", { name: "Zoom" });
    await userEvent.click(button("Zoom out"));
    expect(zoom()).toHaveProperty("value", "80");
    expect(width()).toBe("100%");
    for (let step = 0; step < 3; step += 1) await userEvent.click(button("Zoom out"));
    expect(zoom()).toHaveProperty("value", "40");
    expect(button("Zoom out")).toHaveProperty("disabled", true);
    expect(width()).toBe("100%");
    fireEvent.change(zoom(), { target: { value: "180" } });
    expect(width()).toBe("180%");
    await userEvent.click(button("Zoom in"));
    expect(width()).toBe("200%");
    expect(button("Zoom in")).toHaveProperty("disabled", true);
  });
});
