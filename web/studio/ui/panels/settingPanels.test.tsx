import { fireEvent, screen } from "@testing-library/react";
import { AudioPanel } from "./AudioPanel";
import { EffectsPanel } from "./EffectsPanel";
import { FramingPanel } from "./FramingPanel";
import { renderWithProject } from "./testing";
import { TransitionsPanel } from "./TransitionsPanel";

function slide(name: string, value: string) {
  fireEvent.change(screen.getByRole("slider", { name }), { target: { value } });
}

function sliderLabel(name: string): string | null {
  return (
    screen.getByRole("slider", { name }).closest(".studio-slider")?.querySelector(".studio-slider-value")
      ?.textContent ?? null
  );
}

describe("AudioPanel", () => {
  it.each([
    ["Fade in", "fadeIn"],
    ["Fade out", "fadeOut"],
  ] as const)("%s at 15 steps shows 1.5 s and stores 1.5", async (name, field) => {
    const harness = await renderWithProject((context) => <AudioPanel context={context} />);
    slide(name, "1.5");
    expect(sliderLabel(name)).toBe("1.5 s");
    expect(harness.project().audio[field]).toBe(1.5);
  });

  it("shows the volume in percent and stores the gain", async () => {
    const harness = await renderWithProject((context) => <AudioPanel context={context} />);
    expect(sliderLabel("Volume")).toBe("100%");
    slide("Volume", "150");
    expect(harness.project().volume).toBe(1.5);
    expect(sliderLabel("Volume")).toBe("150%");
  });

  it("mutes and unmutes with one button that says what it will do", async () => {
    const harness = await renderWithProject((context) => <AudioPanel context={context} />);
    fireEvent.click(screen.getByRole("button", { name: "Mute audio" }));
    expect(harness.project().muted).toBe(true);
    fireEvent.click(screen.getByRole("button", { name: "Unmute audio" }));
    expect(harness.project().muted).toBe(false);
  });

  it("toggles the timeline waveform and the video waveform separately", async () => {
    const harness = await renderWithProject((context) => <AudioPanel context={context} />);
    fireEvent.click(screen.getByRole("button", { name: "Add waveform to timeline" }));
    expect(harness.project().audio).toMatchObject({ waveformOnTimeline: true, waveformOnVideo: false });
    expect(screen.getByRole("button", { name: "Remove waveform from timeline" })).toBeTruthy();
    fireEvent.click(screen.getByRole("checkbox", { name: "Show waveform on video" }));
    fireEvent.click(screen.getByRole("checkbox", { name: "Normalize audio" }));
    expect(harness.project().audio).toMatchObject({ waveformOnTimeline: true, waveformOnVideo: true, normalize: true });
  });
});

describe("TransitionsPanel", () => {
  it("shows the duration in milliseconds and stores seconds", async () => {
    const harness = await renderWithProject((context) => <TransitionsPanel context={context} />);
    expect(sliderLabel("Transition duration")).toBe("350 ms");
    slide("Transition duration", "500");
    expect(harness.project().transition.duration).toBe(0.5);
    fireEvent.click(screen.getByRole("button", { name: "Dissolve" }));
    expect(harness.project().transition).toEqual({ type: "dissolve", duration: 0.5 });
  });
});

describe("EffectsPanel", () => {
  it("sets only the preset from a chip", async () => {
    const harness = await renderWithProject((context) => <EffectsPanel context={context} />);
    fireEvent.click(screen.getByRole("button", { name: "Mono" }));
    expect(harness.project().effects).toEqual({
      preset: "mono",
      brightness: 100,
      contrast: 100,
      saturation: 100,
      blur: 0,
    });
  });

  it.each([
    ["Brightness", "120", { brightness: 120 }],
    ["Contrast", "80", { contrast: 80 }],
    ["Saturation", "0", { saturation: 0 }],
    ["Blur", "4", { blur: 4 }],
  ])("moving %s leaves the preset and changes only that amount", async (name, value, changed) => {
    const harness = await renderWithProject((context) => <EffectsPanel context={context} />);
    fireEvent.click(screen.getByRole("button", { name: "Mono" }));
    slide(name, value);
    expect(harness.project().effects).toEqual({
      preset: "none",
      brightness: 100,
      contrast: 100,
      saturation: 100,
      blur: 0,
      ...changed,
    });
  });
});

describe("FramingPanel", () => {
  it("notes the limits of vertical framing only for 9:16", async () => {
    const harness = await renderWithProject((context) => <FramingPanel context={context} />);
    const note = /Vertical mode works best when the recording itself is already 9:16/;
    expect(screen.queryByText(note)).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "9:16" }));
    expect(harness.project().transform.aspectRatio).toBe("9:16");
    expect(screen.getByText(note)).toBeTruthy();
  });

  it("crops up to 40 % per side and sets fit and background", async () => {
    const harness = await renderWithProject((context) => <FramingPanel context={context} />);
    expect(screen.getByRole("slider", { name: "Crop left" }).getAttribute("max")).toBe("40");
    slide("Crop left", "12");
    fireEvent.click(screen.getByRole("button", { name: "Fill" }));
    fireEvent.click(screen.getByRole("button", { name: "Blur" }));
    expect(harness.project().adjust).toMatchObject({
      cropLeft: 12,
      cropRight: 0,
      frameFit: "fill",
      backgroundType: "blur",
    });
  });
});
