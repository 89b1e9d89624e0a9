import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { WebcamRecordingView, type WebcamRecordingViewProps } from "./WebcamRecordingView";

const fakeStream = (name: string) => ({ id: name }) as unknown as MediaStream;

function props(overrides: Partial<WebcamRecordingViewProps> = {}): WebcamRecordingViewProps {
  return {
    stream: null,
    elapsed: "00:07",
    countdown: null,
    isPaused: false,
    onTogglePause: vi.fn(),
    onFinish: vi.fn(),
    onAddChapter: vi.fn(),
    videoFilter: null,
    ...overrides,
  };
}

describe("WebcamRecordingView", () => {
  // jsdom plays no media.
  beforeEach(() => {
    vi.spyOn(HTMLMediaElement.prototype, "play").mockResolvedValue(undefined);
  });

  it("counts down 3, 2, 1 without an Add chapter button", () => {
    const { rerender } = render(<WebcamRecordingView {...props({ countdown: 3, onAddChapter: undefined })} />);
    screen.getByText("Starting in 3");
    for (const digit of [2, 1]) {
      rerender(<WebcamRecordingView {...props({ countdown: digit, onAddChapter: undefined })} />);
      screen.getByText(`Starting in ${digit}`);
    }
    expect(screen.queryByRole("button", { name: "Add chapter" })).toBeNull();
  });

  it("shows the elapsed time, and Paused with a resume button while paused", async () => {
    const view = props({ isPaused: true });
    render(<WebcamRecordingView {...view} />);
    screen.getByText("00:07");
    screen.getByText("Paused");
    await userEvent.click(screen.getByRole("button", { name: "Resume recording" }));
    await userEvent.click(screen.getByRole("button", { name: "Add chapter" }));
    await userEvent.click(screen.getByRole("button", { name: "Finish" }));
    expect(view.onTogglePause).toHaveBeenCalledTimes(1);
    expect(view.onAddChapter).toHaveBeenCalledTimes(1);
    expect(view.onFinish).toHaveBeenCalledTimes(1);
  });

  it("reads Camera preview without a stream", () => {
    render(<WebcamRecordingView {...props()} />);
    screen.getByText("Camera preview");
    expect(screen.queryByLabelText("Webcam preview")).toBeNull();
  });

  it("takes a new stream, lets go of the old one and applies the filter", () => {
    const first = fakeStream("first");
    const second = fakeStream("second");
    const { rerender, unmount } = render(
      <WebcamRecordingView {...props({ stream: first, videoFilter: "brightness(1.4)" })} />,
    );
    const video = screen.getByLabelText("Webcam preview") as HTMLVideoElement;
    expect(video.srcObject).toBe(first);
    expect(video.muted).toBe(true);
    expect(video.style.filter).toBe("brightness(1.4)");

    rerender(<WebcamRecordingView {...props({ stream: second })} />);
    expect(video.srcObject).toBe(second);
    unmount();
    expect(video.srcObject).toBeNull();
  });
});
