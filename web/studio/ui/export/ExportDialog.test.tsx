import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { ComponentProps } from "react";
import { ExportDialog } from "./ExportDialog";

type Props = ComponentProps<typeof ExportDialog>;

function renderDialog(overrides: Partial<Props> = {}) {
  const props: Props = {
    recordingName: "Demo take",
    defaultPreset: "1080p",
    phase: "idle",
    progress: 0,
    errorMessage: "",
    onClose: vi.fn(),
    onConfirm: vi.fn(),
    ...overrides,
  };
  const view = render(<ExportDialog {...props} />);
  return { ...view, props };
}

const VERTICAL_NOTE = /Vertical mode works best when the recording itself is already 9:16/;

describe("ExportDialog", () => {
  it("opens with the edited name focused and the default preset's hint", () => {
    renderDialog();
    const name = screen.getByRole("textbox", { name: "Exported name" });
    expect(name).toHaveProperty("value", "Demo take (Edited)");
    expect(document.activeElement).toBe(name);
    screen.getByRole("heading", { name: "Export edited video" });
    screen.getByText("Kavio renders a new WebM from your edits. The original recording remains in your library.");
    expect(screen.getByRole("radio", { name: "WebM 1080p" })).toHaveProperty("checked", true);
    screen.getByText("Best quality for landscape edits (1920×1080).");
    expect(screen.queryByText(VERTICAL_NOTE)).toBeNull();
  });

  it.each([
    ["WebM 720p", "Smaller file and faster render (1280×720).", false],
    ["Vertical 9:16", "Portrait 1080×1920 canvas. Best when the source recording is already vertical.", true],
    ["Social clip", "9:16 for Shorts, Reels, and TikTok. Use a vertical recording for the best result.", true],
  ])("choosing %s shows its hint and, for vertical shapes, the note", async (label, hint, note) => {
    renderDialog();
    await userEvent.click(screen.getByRole("radio", { name: label }));
    screen.getByText(hint);
    expect(screen.queryByText(VERTICAL_NOTE) !== null).toBe(note);
  });

  it("confirms with the trimmed name and the chosen preset, and refuses an empty name", async () => {
    const { props } = renderDialog();
    const name = screen.getByRole("textbox", { name: "Exported name" });
    const start = screen.getByRole("button", { name: "Start export" });
    await userEvent.clear(name);
    await userEvent.type(name, "   ");
    expect(start).toHaveProperty("disabled", true);
    await userEvent.type(name, "Short cut  ");
    await userEvent.click(screen.getByRole("radio", { name: "Social clip" }));
    await userEvent.click(start);
    expect(props.onConfirm).toHaveBeenCalledWith("Short cut", "social");
  });

  it.each([
    ["exporting", "Rendering your edit…"],
    ["saving", "Saving to library…"],
  ] as const)("while %s shows progress and cannot be closed", async (phase, status) => {
    const { props } = renderDialog({ phase, progress: 0.426 });
    screen.getByText(status);
    screen.getByText("43%");
    expect(screen.getByRole("progressbar").getAttribute("aria-valuenow")).toBe("43");
    expect(screen.queryByRole("button", { name: "Close" })).toBeNull();
    expect(screen.queryByRole("button", { name: "Start export" })).toBeNull();
    await userEvent.click(screen.getByRole("dialog").parentElement!);
    await userEvent.keyboard("{Escape}");
    expect(props.onClose).not.toHaveBeenCalled();
  });

  it("shows a failure as an alert over the form, keeping the typed name", async () => {
    const { props, rerender } = renderDialog();
    const name = screen.getByRole("textbox", { name: "Exported name" });
    await userEvent.type(name, " v2");
    rerender(
      <ExportDialog
        {...props}
        phase="error"
        errorMessage="Export failed. Try again or download the original recording."
      />,
    );
    expect(screen.getByRole("alert").textContent).toBe("Export failed. Try again or download the original recording.");
    expect(screen.getByRole("textbox", { name: "Exported name" })).toHaveProperty("value", "Demo take (Edited) v2");
  });

  it.each([
    ["the close button", () => userEvent.click(screen.getByRole("button", { name: "Close" }))],
    ["Cancel", () => userEvent.click(screen.getByRole("button", { name: "Cancel" }))],
    ["the backdrop", () => userEvent.click(screen.getByRole("dialog").parentElement!)],
    ["Escape", () => userEvent.keyboard("{Escape}")],
  ])("closes from the form with %s", async (_name, act) => {
    const { props } = renderDialog({ phase: "error", errorMessage: "x" });
    await act();
    expect(props.onClose).toHaveBeenCalledTimes(1);
  });

  it("when done says so and closes with View recording", async () => {
    const { props } = renderDialog({ phase: "done", progress: 1 });
    screen.getByText("Export saved to your library.");
    await userEvent.click(screen.getByRole("button", { name: "View recording" }));
    expect(props.onClose).toHaveBeenCalledTimes(1);
  });

  it("offers Cancel export while a render that can be stopped runs", async () => {
    const onCancelExport = vi.fn();
    const { rerender, props } = renderDialog({ phase: "exporting", progress: 0.42, onCancelExport });
    screen.getByText("42%");
    await userEvent.click(screen.getByRole("button", { name: "Cancel export" }));
    expect(onCancelExport).toHaveBeenCalledTimes(1);
    rerender(<ExportDialog {...props} phase="exporting" onCancelExport={undefined} />);
    expect(screen.queryByRole("button", { name: "Cancel export" })).toBeNull();
  });
});
