import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { makeRecording, memoryStorage } from "../../state/testing";
import { useStudioProject, type StudioProjectController } from "../../state/useStudioProject";
import type { SelectedOverlay } from "../common/studioKeyboard";
import { useStudioKeyboard } from "./useStudioKeyboard";

const PLAYHEAD = 4;

interface Page {
  controller: StudioProjectController;
  selectedOverlay: SelectedOverlay | null;
  setSelectedOverlay: (overlay: SelectedOverlay | null) => void;
}

let page: Page;
let togglePlay: ReturnType<typeof vi.fn>;

/** An editor page reduced to what the shortcuts act on, over a real project store. */
function KeyboardPage({ attached = true, modal = false }: { attached?: boolean; modal?: boolean }) {
  const controller = useStudioProject(makeRecording({ duration: "00:10" }), 10, { storage: memoryStorage() });
  const [selectedOverlay, setSelectedOverlay] = useState<SelectedOverlay | null>(null);
  page = { controller, selectedOverlay, setSelectedOverlay };
  useStudioKeyboard(
    attached && controller.project
      ? { controller, selectedOverlay, setSelectedOverlay, togglePlay, playheadSource: () => PLAYHEAD }
      : null,
  );
  return (
    <>
      <input aria-label="Content" />
      <textarea aria-label="Caption" />
      <input type="number" aria-label="Start" />
      <button type="button" data-choice-list="">
        Aspect ratio
      </button>
      <input type="range" aria-label="Seek playback" />
      <input type="checkbox" aria-label="Normalize audio" />
      <input type="color" aria-label="Text color" />
      <button type="button">Split</button>
      {modal && (
        <div role="dialog" aria-modal="true">
          <button type="button">Cancel</button>
        </div>
      )}
    </>
  );
}

async function openPage(attached = true, modal = false) {
  const view = render(<KeyboardPage attached={attached} modal={modal} />);
  await waitFor(() => expect(page.controller.project).not.toBeNull());
  return view;
}

const project = () => page.controller.project!;
const segmentCount = () => project().segments.length;

function addTextAt(x: number): SelectedOverlay {
  act(() => page.controller.addTextLayer("Title", 1));
  const text = project().textLayers.at(-1)!;
  act(() => page.controller.updateOverlayPosition("text", text.id, { x }));
  act(() => page.setSelectedOverlay({ kind: "text", id: text.id }));
  return { kind: "text", id: text.id };
}

beforeEach(() => {
  togglePlay = vi.fn();
});

describe("useStudioKeyboard", () => {
  it("splits at the playhead on S, but S typed into a text field stays an s", async () => {
    await openPage();
    const field = screen.getByRole("textbox", { name: "Content" });
    await userEvent.type(field, "s");
    expect((field as HTMLInputElement).value).toBe("s");
    expect(segmentCount()).toBe(1);

    field.blur();
    await userEvent.keyboard("s");
    expect(project().segments.map((segment) => [segment.start, segment.end])).toEqual([
      [0, PLAYHEAD],
      [PLAYHEAD, 10],
    ]);
  });

  it.each([
    ["a text area", () => screen.getByRole("textbox", { name: "Caption" })],
    ["a number field", () => screen.getByRole("spinbutton", { name: "Start" })],
    ["a choice list", () => screen.getByRole("button", { name: "Aspect ratio" })],
  ])("leaves Space, S and Delete in %s alone", async (_where, target) => {
    await openPage();
    act(() => page.controller.splitAt(PLAYHEAD));
    const space = fireEvent.keyDown(target(), { key: " " });
    fireEvent.keyDown(target(), { key: "s" });
    fireEvent.keyDown(target(), { key: "Delete" });
    expect(space).toBe(true);
    expect(togglePlay).not.toHaveBeenCalled();
    expect(segmentCount()).toBe(2);
  });

  it.each([
    ["a slider", () => screen.getByRole("slider", { name: "Seek playback" })],
    ["a checkbox", () => screen.getByRole("checkbox", { name: "Normalize audio" })],
    ["a colour picker", () => screen.getByLabelText("Text color")],
    ["a button", () => screen.getByRole("button", { name: "Split" })],
  ])("acts on S, Space and Ctrl+Z while focus is on %s", async (_where, target) => {
    await openPage();
    target().focus();
    await userEvent.keyboard("s");
    expect(segmentCount()).toBe(2);
    await userEvent.keyboard(" ");
    expect(togglePlay).toHaveBeenCalledTimes(1);
    await userEvent.keyboard("{Control>}z{/Control}");
    expect(segmentCount()).toBe(1);
  });

  it("leaves a slider its own arrow keys even with an overlay selected", async () => {
    await openPage();
    const { id } = addTextAt(50);
    const slider = screen.getByRole("slider", { name: "Seek playback" });
    const notCancelled = fireEvent.keyDown(slider, { key: "ArrowRight" });
    expect(notCancelled).toBe(true);
    expect(project().textLayers.find((text) => text.id === id)!.x).toBe(50);
  });

  it("does nothing behind an open modal, even with the focus on one of its buttons", async () => {
    await openPage(true, true);
    act(() => page.controller.splitAt(PLAYHEAD));
    act(() => page.controller.setSelectedSegmentId(project().segments[1].id));
    screen.getByRole("button", { name: "Cancel" }).focus();
    await userEvent.keyboard("{Delete}{Control>}z{/Control} s");
    expect(segmentCount()).toBe(2);
    expect(page.controller.canUndo).toBe(true);
    expect(togglePlay).not.toHaveBeenCalled();
  });

  it("plays or pauses on Space and keeps the page from scrolling", async () => {
    await openPage();
    const notCancelled = fireEvent.keyDown(document.body, { key: " " });
    expect(togglePlay).toHaveBeenCalledTimes(1);
    expect(notCancelled).toBe(false);
  });

  it("Delete removes only the selected overlay, and pressed again deletes the selected segment", async () => {
    await openPage();
    act(() => page.controller.splitAt(PLAYHEAD));
    act(() => page.controller.setSelectedSegmentId(project().segments[1].id));
    addTextAt(50);

    await userEvent.keyboard("{Delete}");
    expect(project().textLayers).toEqual([]);
    expect(segmentCount()).toBe(2);
    expect(page.selectedOverlay).toBeNull();

    await userEvent.keyboard("{Delete}");
    expect(project().segments.map((segment) => segment.start)).toEqual([0]);
  });

  it("Shift+Right moves an overlay at x 98 to the edge, 100, in one undo step", async () => {
    await openPage();
    const { id } = addTextAt(98);
    await userEvent.keyboard("{Shift>}{ArrowRight}{/Shift}");
    expect(project().textLayers.find((text) => text.id === id)!.x).toBe(100);
    // Undo saves at once; awaiting lets that write settle inside act.
    await act(async () => page.controller.undo());
    expect(project().textLayers.find((text) => text.id === id)!.x).toBe(98);
  });

  it("Down nudges the overlay by 1, Escape then clears the selection", async () => {
    await openPage();
    const { id } = addTextAt(50);
    const y = project().textLayers[0].y;
    await userEvent.keyboard("{ArrowDown}");
    expect(project().textLayers.find((text) => text.id === id)!.y).toBe(y + 1);
    await userEvent.keyboard("{Escape}");
    expect(page.selectedOverlay).toBeNull();
  });

  it("leaves arrows alone without a selected overlay", async () => {
    await openPage();
    act(() => page.controller.addTextLayer("Title", 1));
    const before = project();
    const notCancelled = fireEvent.keyDown(document.body, { key: "ArrowRight" });
    expect(notCancelled).toBe(true);
    expect(project()).toBe(before);
  });

  it("undoes with Ctrl+Z and redoes with Ctrl+Shift+Z", async () => {
    await openPage();
    await userEvent.keyboard("s");
    await userEvent.keyboard("{Control>}z{/Control}");
    expect(segmentCount()).toBe(1);
    await userEvent.keyboard("{Control>}{Shift>}Z{/Shift}{/Control}");
    expect(segmentCount()).toBe(2);
  });

  it("listens only while attached", async () => {
    const view = await openPage(false);
    await userEvent.keyboard("s ");
    expect(segmentCount()).toBe(1);
    expect(togglePlay).not.toHaveBeenCalled();

    view.rerender(<KeyboardPage attached />);
    await userEvent.keyboard(" ");
    expect(togglePlay).toHaveBeenCalledTimes(1);
  });
});
