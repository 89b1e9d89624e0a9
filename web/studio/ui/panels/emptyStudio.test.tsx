import { render, screen } from "@testing-library/react";
import { Inspector } from "../inspector/Inspector";
import type { InspectorTab, StudioToolId } from "./panelContext";
import { emptyPanelContext } from "./testing";
import { ToolPanel } from "./ToolPanel";

const TOOLS: StudioToolId[] = [
  "framing",
  "chapters",
  "text",
  "elements",
  "transitions",
  "effects",
  "audio",
  "annotations",
  "captions",
];

function enabledControls(): string[] {
  const controls = document.querySelectorAll<HTMLButtonElement | HTMLInputElement | HTMLTextAreaElement>(
    "button, input, textarea, select",
  );
  return Array.from(controls)
    .filter((control) => !control.disabled)
    .map((control) => control.getAttribute("aria-label") ?? control.textContent ?? control.tagName);
}

describe("the empty Studio's panels", () => {
  it.each(TOOLS)("the %s panel has every control disabled", (tool) => {
    render(
      <ToolPanel
        tool={tool}
        context={emptyPanelContext()}
        mediaFilter="all"
        onMediaFilter={vi.fn()}
        highlightedMedia="main"
        onHighlightMedia={vi.fn()}
      />,
    );
    expect(document.querySelectorAll("button, input").length).toBeGreaterThan(0);
    expect(enabledControls()).toEqual([]);
  });

  it("the media panel leaves only its filters and the ways to the library enabled", () => {
    render(
      <ToolPanel
        tool="media"
        context={emptyPanelContext()}
        mediaFilter="images"
        onMediaFilter={vi.fn()}
        highlightedMedia="main"
        onHighlightMedia={vi.fn()}
      />,
    );
    expect(screen.getByRole("heading", { name: "Project Media" })).toBeTruthy();
    expect(enabledControls()).toEqual(["Import", "All", "Videos", "Audio", "Images", "Open library"]);
  });

  it.each(["video", "audio", "effects", "adjust"] as InspectorTab[])(
    "the inspector's %s tab has every control disabled",
    (tab) => {
      render(
        <Inspector
          context={emptyPanelContext()}
          tab={tab}
          onTab={vi.fn()}
          openSections={new Set(["crop", "background", "frameFit"])}
          onToggleSection={vi.fn()}
        />,
      );
      expect(enabledControls()).toEqual([]);
    },
  );
});

describe("ToolPanel", () => {
  it.each([
    ["framing", "Framing", "Set aspect ratio, crop, and how the video sits in the frame."],
    ["chapters", "Chapters", "Jump to markers from the recording or add new ones at the playhead."],
    ["captions", "Captions", "Add subtitles that appear while the video plays."],
  ] as const)("titles the %s panel %s with its hint", (tool, title, hint) => {
    render(
      <ToolPanel
        tool={tool}
        context={emptyPanelContext()}
        mediaFilter="all"
        onMediaFilter={vi.fn()}
        highlightedMedia="main"
        onHighlightMedia={vi.fn()}
      />,
    );
    expect(screen.getByRole("heading", { name: title })).toBeTruthy();
    expect(screen.getByText(hint, { exact: false })).toBeTruthy();
  });
});
