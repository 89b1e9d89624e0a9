import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { RecordingStatusToast, type RecordingStatusToastProps } from "./RecordingStatusToast";

function renderToast(props: Partial<RecordingStatusToastProps> = {}) {
  const handlers = { onTogglePause: vi.fn(), onFinish: vi.fn(), onAddChapter: vi.fn(), onSwitchView: vi.fn() };
  render(
    <RecordingStatusToast
      mode="recording"
      source="screen"
      elapsed="01:02"
      countdown={null}
      isPaused={false}
      canSwitchView={false}
      recordingLayout="screen"
      {...handlers}
      {...props}
    />,
  );
  return handlers;
}

const card = () => screen.getByRole("status");
const buttonNames = () =>
  screen.queryAllByRole("button").map((button) => button.getAttribute("aria-label") ?? button.textContent);

describe("RecordingStatusToast", () => {
  it.each([
    ["preparing", "webcam", false, false, "Accessing camera…", "Your recording starts in a moment."],
    ["preparing", "screen", false, false, "Choose what to share", "Your recording starts in a moment."],
    ["countdown", "screen", false, false, "Get ready", "Starting soon…"],
    ["recording", "screen", false, false, "Recording in progress", "Screen capture active"],
    ["recording", "tab", true, false, "Recording paused", "Tab capture active"],
    ["recording", "webcam", false, false, "Recording in progress", "Webcam capture active"],
    ["recording", "screen", false, true, "Recording in progress", "Showing screen"],
  ] as const)(
    "%s of a %s source (paused %s, switchable %s) reads %s / %s",
    (mode, source, isPaused, canSwitchView, title, subtitle) => {
      renderToast({ mode, source, isPaused, canSwitchView, countdown: mode === "countdown" ? 2 : null });
      screen.getByRole("status", { name: title });
      screen.getByText(subtitle);
    },
  );

  it("shows no buttons before the recording runs and speaks up during the countdown", () => {
    renderToast({ mode: "countdown", countdown: 3 });
    expect(buttonNames()).toEqual([]);
    expect(card().getAttribute("aria-live")).toBe("assertive");
    screen.getByText("3");
  });

  it("while preparing a webcam recording is polite and has no buttons", () => {
    renderToast({ mode: "preparing", source: "webcam" });
    expect(buttonNames()).toEqual([]);
    expect(card().getAttribute("aria-live")).toBe("polite");
  });

  it("offers every control while recording with a camera view, with the footnote", async () => {
    const handlers = renderToast({ canSwitchView: true, recordingLayout: "webcam" });
    expect(buttonNames()).toEqual(["Show screen", "Add chapter", "Pause recording", "Finish"]);
    screen.getByText("Showing camera");
    screen.getByText("Switch between screen and camera anytime — one continuous recording.");
    screen.getByText("01:02");
    for (const name of ["Show screen", "Add chapter", "Pause recording", "Finish"]) {
      await userEvent.click(screen.getByRole("button", { name }));
    }
    expect(handlers.onSwitchView).toHaveBeenCalledTimes(1);
    expect(handlers.onAddChapter).toHaveBeenCalledTimes(1);
    expect(handlers.onTogglePause).toHaveBeenCalledTimes(1);
    expect(handlers.onFinish).toHaveBeenCalledTimes(1);
  });

  it("leaves out what is not given and offers resume while paused", () => {
    renderToast({ isPaused: true, onAddChapter: undefined, onSwitchView: undefined, canSwitchView: true });
    expect(buttonNames()).toEqual(["Resume recording", "Finish"]);
    expect(screen.getByRole("button", { name: "Resume recording" }).getAttribute("title")).toBe("Resume recording");
  });

  it("has no view switch and no footnote without a camera picture", () => {
    renderToast();
    expect(buttonNames()).toEqual(["Add chapter", "Pause recording", "Finish"]);
    expect(screen.queryByText(/Switch between screen and camera/)).toBeNull();
  });
});
