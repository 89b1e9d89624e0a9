import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { act } from "react";
import { makeRecording } from "../../state/testing";
import { AnnotationsPanel } from "./AnnotationsPanel";
import { CaptionsPanel } from "./CaptionsPanel";
import { ChaptersPanel } from "./ChaptersPanel";
import { ElementsPanel } from "./ElementsPanel";
import { renderWithProject } from "./testing";
import { TextPanel } from "./TextPanel";

function layerCards(): HTMLElement[] {
  return Array.from(document.querySelectorAll<HTMLElement>(".studio-layer-card"));
}

describe("ChaptersPanel", () => {
  it("adds numbered chapters at the playhead, jumps to them and removes them", async () => {
    const recording = makeRecording({
      duration: "00:30",
      chapters: [{ id: "mark", label: "Intro", time: 2000, timestamp: "00:02" }],
    });
    const harness = await renderWithProject((context) => <ChaptersPanel context={context} />, {
      recording,
      sourceDuration: 30,
      playhead: 12.4,
    });
    fireEvent.click(screen.getByRole("button", { name: "Add chapter at playhead" }));
    expect(harness.project().chapters.map(({ label, time }) => ({ label, time }))).toEqual([
      { label: "Intro", time: 2 },
      { label: "Chapter 2", time: 12.4 },
    ]);
    expect(screen.getByText("2. 00:12")).toBeTruthy();

    fireEvent.click(within(layerCards()[1]).getByRole("button", { name: "Jump to chapter" }));
    expect(harness.seeks).toEqual([12.4]);

    fireEvent.change(screen.getByRole("textbox", { name: "1. 00:02" }), { target: { value: "Opening" } });
    expect(harness.project().chapters[0].label).toBe("Opening");

    fireEvent.click(within(layerCards()[0]).getByRole("button", { name: "Remove layer" }));
    fireEvent.click(screen.getByRole("button", { name: "Remove layer" }));
    expect(harness.project().chapters).toEqual([]);
    expect(
      screen.getByText("No chapters yet. Add one at the playhead or they will appear from the recording."),
    ).toBeTruthy();
  });

  it("times a chapter in the edit, the way the preview's clock will show it after the jump", async () => {
    const recording = makeRecording({
      duration: "00:30",
      chapters: [{ id: "mark", label: "Demo", time: 20000, timestamp: "00:20" }],
    });
    const harness = await renderWithProject((context) => <ChaptersPanel context={context} />, {
      recording,
      sourceDuration: 30,
    });
    // Cut the first 8 seconds: the mark at 20 s of the recording plays at 12 s of the edit.
    act(() => harness.controller().setSegmentBoundary(harness.project().segments[0].id, "start", 8));
    expect(screen.getByText("1. 00:12")).toBeTruthy();
  });
});

describe("TextPanel", () => {
  it("adds a title at the playhead, clamped to the listed duration", async () => {
    const harness = await renderWithProject((context) => <TextPanel context={context} />, {
      recording: makeRecording({ duration: "01:05" }),
      sourceDuration: 65,
      playhead: 62,
    });
    expect(screen.getByText("Nothing added yet. Use the button above at the playhead.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Add text at playhead" }));
    expect(harness.project().textLayers[0]).toMatchObject({ content: "Your title", start: 62, end: 65 });
    expect(within(layerCards()[0]).getByText("62.0s – 65.0s")).toBeTruthy();
  });

  it.each([
    ["Hook title (top)", "Watch this", 14],
    ["Bottom caption", "Caption text", 86],
    ["Lower third", "Your name", 76],
  ])("the preset %s adds %j at y %i", async (button, content, y) => {
    const harness = await renderWithProject((context) => <TextPanel context={context} />);
    fireEvent.click(screen.getByRole("button", { name: button }));
    expect(harness.project().textLayers[0]).toMatchObject({ content, y });
  });

  it("edits content, size, alignment and colour of a text", async () => {
    const harness = await renderWithProject((context) => <TextPanel context={context} />);
    fireEvent.click(screen.getByRole("button", { name: "Add text at playhead" }));
    fireEvent.change(screen.getByRole("textbox", { name: "Text" }), { target: { value: "Hello" } });
    fireEvent.change(screen.getByRole("slider", { name: "Font size" }), { target: { value: "48" } });
    fireEvent.click(screen.getByRole("button", { name: "Right" }));
    fireEvent.change(screen.getByLabelText("Text color"), { target: { value: "#ff0000" } });
    expect(harness.project().textLayers[0]).toMatchObject({
      content: "Hello",
      fontSize: 48,
      align: "right",
      color: "#ff0000",
    });
    expect(screen.getByRole("button", { name: "Right" }).getAttribute("aria-pressed")).toBe("true");
  });
});

describe("ElementsPanel", () => {
  it("adds each element at the playhead; only a badge has a label field", async () => {
    const harness = await renderWithProject((context) => <ElementsPanel context={context} />, { playhead: 3 });
    fireEvent.click(screen.getByRole("button", { name: "Badge" }));
    fireEvent.click(screen.getByRole("button", { name: "Arrow" }));
    expect(harness.project().elementLayers.map(({ element, start }) => ({ element, start }))).toEqual([
      { element: "badge", start: 3 },
      { element: "arrow", start: 3 },
    ]);
    const [badgeCard, arrowCard] = layerCards();
    fireEvent.change(within(badgeCard).getByRole("textbox", { name: "Badge" }), { target: { value: "Beta" } });
    expect(within(arrowCard).queryByRole("textbox")).toBeNull();
    fireEvent.change(within(arrowCard).getByRole("slider", { name: "Scale" }), { target: { value: "150" } });
    expect(harness.project().elementLayers.map(({ label, scale }) => ({ label, scale }))).toEqual([
      { label: "Beta", scale: 100 },
      { label: undefined, scale: 150 },
    ]);
  });
});

describe("AnnotationsPanel", () => {
  it('adds "Key point" in the chosen style and describes it by its style', async () => {
    const harness = await renderWithProject((context) => <AnnotationsPanel context={context} />);
    fireEvent.click(screen.getByRole("button", { name: "Circle" }));
    fireEvent.click(screen.getByRole("button", { name: "Add annotation at playhead" }));
    expect(harness.project().annotationLayers.map(({ content, style }) => ({ content, style }))).toEqual([
      { content: "Key point", style: "circle" },
      { content: "Key point", style: "callout" },
    ]);
    const [first] = layerCards();
    fireEvent.click(within(first).getByRole("button", { name: "Underline" }));
    expect(harness.project().annotationLayers[0].style).toBe("underline");
    expect(within(first).getByText("Underline", { selector: ".studio-remove-row-detail" })).toBeTruthy();
  });
});

describe("CaptionsPanel", () => {
  const SUBRIP = "1\n00:00:01,000 --> 00:00:02,500\nHello\n\n2\n00:00:03,000 --> 00:00:04,000\nWorld\n";

  it("imports every cue of the chosen file in one step and clears the chooser", async () => {
    const harness = await renderWithProject((context) => <CaptionsPanel context={context} />);
    const chooser = screen.getByLabelText("Import SRT / VTT") as HTMLInputElement;
    expect(chooser.accept).toBe(".srt,.vtt,text/vtt,application/x-subrip");
    await userEvent.upload(chooser, new File([SUBRIP], "talk.srt", { type: "application/x-subrip" }));
    await waitFor(() => expect(harness.project().captions).toHaveLength(2));
    expect(harness.project().captions.map(({ content, start, end }) => ({ content, start, end }))).toEqual([
      { content: "Hello", start: 1, end: 2.5 },
      { content: "World", start: 3, end: 4 },
    ]);
    expect(chooser.value).toBe("");
    act(() => harness.controller().undo());
    expect(harness.project().captions).toEqual([]);
  });

  it("adds nothing for a file without cues", async () => {
    const harness = await renderWithProject((context) => <CaptionsPanel context={context} />);
    const chooser = screen.getByLabelText("Import SRT / VTT") as HTMLInputElement;
    await userEvent.upload(chooser, new File(["WEBVTT\n\nnot a cue\n"], "empty.vtt", { type: "text/vtt" }));
    await act(async () => {});
    expect(harness.project().captions).toEqual([]);
    expect(harness.controller().canUndo).toBe(false);
    expect(chooser.value).toBe("");
  });

  it("adds a caption at the playhead and edits its text", async () => {
    const harness = await renderWithProject((context) => <CaptionsPanel context={context} />, { playhead: 4 });
    fireEvent.click(screen.getByRole("button", { name: "Add caption at playhead" }));
    fireEvent.change(screen.getByRole("textbox", { name: "Captions" }), { target: { value: "Line one\nLine two" } });
    expect(harness.project().captions[0]).toMatchObject({ content: "Line one\nLine two", start: 4, end: 7 });
  });
});
