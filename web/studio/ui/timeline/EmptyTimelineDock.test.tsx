import { render, screen } from "@testing-library/react";
import { EmptyTimelineDock } from "./EmptyTimelineDock";

describe("the empty Studio's timeline", () => {
  it("shows the video placeholder only, with every control disabled and no reset", () => {
    render(<EmptyTimelineDock />);
    screen.getByText("Video clip will appear here");
    expect(screen.queryByText("Text, captions, and media overlays appear here")).toBeNull();
    expect(screen.queryByText("Overlay")).toBeNull();
    expect(screen.queryByRole("button", { name: "Reset all edits" })).toBeNull();
    const controls = Array.from(document.querySelectorAll<HTMLButtonElement | HTMLInputElement>("button, input"));
    expect(controls.map((control) => control.getAttribute("aria-label"))).toEqual([
      "Undo",
      "Redo",
      "Split",
      "Delete section",
      "Zoom out",
      "Zoom",
      "Zoom in",
    ]);
    expect(controls.filter((control) => !control.disabled)).toEqual([]);
    expect(document.querySelector(".studio-timeline-playhead, .studio-timeline-playhead-cap")).toBeNull();
    expect(screen.getAllByText(/^\d\d:\d\d$/).map((label) => label.textContent)).toEqual([
      "00:00",
      "00:10",
      "00:20",
      "00:30",
      "00:40",
      "00:50",
      "01:00",
    ]);
  });
});
