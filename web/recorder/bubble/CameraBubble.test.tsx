import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { CameraBubble, type CameraBubbleProps } from "./CameraBubble";

function renderBubble(props: Partial<CameraBubbleProps> = {}) {
  return render(
    <CameraBubble
      stream={null}
      position="bottom-right"
      cameraOn
      bubbleStyle="pro"
      bubbleShape="circle"
      size={0.28}
      placeholder="preview"
      variant="stage"
      {...props}
    />,
  );
}

// jsdom cannot play media.
beforeEach(() => void vi.spyOn(HTMLMediaElement.prototype, "play").mockResolvedValue());
afterEach(() => vi.restoreAllMocks());

const frame = () => document.querySelector(".bubble-frame") as HTMLElement;

describe("camera bubble", () => {
  it.each([
    ["embedded", 0.28, 7.5],
    ["embedded", 0.12, 3.214],
    ["stage", 0.28, 3.5],
    ["stage", 0.48, 6],
  ] as const)("%s at %s is %s rem wide and high", (variant, size, side) => {
    renderBubble({ variant, size });
    expect(frame().style.width).toMatch(/rem$/);
    expect(parseFloat(frame().style.width)).toBeCloseTo(side, 3);
    expect(frame().style.height).toBe(frame().style.width);
  });

  it("carries its shape, style and variant as classes and its corner for the stage", () => {
    renderBubble({ bubbleShape: "squircle", bubbleStyle: "brand", position: "top-left" });
    expect(frame().className).toBe("bubble-frame bubble-frame--squircle bubble-frame--brand bubble-frame--stage");
    expect(frame().getAttribute("data-position")).toBe("top-left");
  });

  it.each([
    ["loading", "Starting camera"],
    ["off", "Camera off"],
    ["preview", "You"],
  ] as const)("placeholder %s reads %s", (placeholder, caption) => {
    renderBubble({ placeholder, variant: "embedded" });
    expect(screen.getByRole("img", { name: caption }).getAttribute("data-kind")).toBe(placeholder);
    expect(document.querySelector(".bubble-idle-caption")?.textContent).toBe(caption);
  });

  it.each([
    ["embedded", 0.2, true],
    ["embedded", 0.21, false],
    ["stage", 0.44, true],
    ["stage", 0.48, false],
  ] as const)("%s at %s hides its caption: %s", (variant, size, hidden) => {
    renderBubble({ variant, size });
    expect(document.querySelector(".bubble-idle-caption") === null).toBe(hidden);
    screen.getByRole("img", { name: "You" });
  });

  it("shows the stream only while the camera is meant to be on", () => {
    const stream = {} as MediaStream;
    const { rerender } = renderBubble({ stream });
    expect(screen.getByLabelText("Camera preview").tagName).toBe("VIDEO");
    rerender(
      <CameraBubble
        stream={stream}
        position="bottom-right"
        cameraOn={false}
        bubbleStyle="pro"
        bubbleShape="circle"
        size={0.28}
        placeholder="off"
        variant="stage"
      />,
    );
    expect(screen.queryByLabelText("Camera preview")).toBeNull();
  });

  it("has a resize handle only when resizable with a handler", () => {
    const { rerender } = renderBubble({ resizable: true });
    expect(screen.queryByRole("button")).toBeNull();
    rerender(
      <CameraBubble
        stream={null}
        position="bottom-left"
        cameraOn
        bubbleStyle="pro"
        bubbleShape="circle"
        size={0.28}
        placeholder="preview"
        variant="stage"
        resizable
        onSizeChange={vi.fn()}
      />,
    );
    expect(screen.getByRole("button", { name: "Resize presenter bubble" }).className).toBe(
      "bubble-resize-handle bubble-resize-handle--tr",
    );
  });
});

describe("resize handle keys", () => {
  it.each([
    ["{ArrowUp}", 0.31],
    ["{ArrowRight}", 0.31],
    ["{ArrowDown}", 0.25],
    ["{ArrowLeft}", 0.25],
  ])("%s from 0.28 asks for %s", async (key, size) => {
    const onSizeChange = vi.fn();
    renderBubble({ resizable: true, onSizeChange });
    screen.getByRole("button", { name: "Resize presenter bubble" }).focus();
    await userEvent.keyboard(key);
    expect(onSizeChange).toHaveBeenCalledWith(size);
  });

  it("leaves other keys alone", async () => {
    const onSizeChange = vi.fn();
    renderBubble({ resizable: true, onSizeChange });
    screen.getByRole("button", { name: "Resize presenter bubble" }).focus();
    await userEvent.keyboard("{PageUp}a");
    expect(onSizeChange).not.toHaveBeenCalled();
  });
});
