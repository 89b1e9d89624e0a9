import { fireEvent, render, screen } from "@testing-library/react";
import { act } from "react";
import { emptyPanelContext, renderWithProject } from "../panels/testing";
import { OverlayTimingFields } from "./OverlayTimingFields";

async function renderTextTiming() {
  const harness = await renderWithProject(
    (context) => {
      const layer = context.controller!.project!.textLayers[0];
      return layer ? (
        <OverlayTimingFields
          kind="text"
          overlay={layer}
          controller={context.controller}
          sourceDuration={context.sourceDuration}
        />
      ) : null;
    },
    { sourceDuration: 10 },
  );
  // A text added at 2 s lasts 4 s: 2.0 – 6.0.
  act(() => harness.controller().addTextLayer("Title", 2));
  return harness;
}

describe("OverlayTimingFields", () => {
  it("shows start and end with one decimal and the field limits", async () => {
    await renderTextTiming();
    const start = screen.getByRole("spinbutton", { name: "Start" });
    expect((start as HTMLInputElement).value).toBe("2.0");
    expect(start.getAttribute("max")).toBe("10");
    expect(start.getAttribute("step")).toBe("0.1");
    expect((screen.getByRole("spinbutton", { name: "End" }) as HTMLInputElement).value).toBe("6.0");
  });

  it.each([
    ["Start", "3.5", { start: 3.5, end: 6 }],
    ["Start", "9", { start: 5.9, end: 6 }],
    ["End", "1", { start: 2, end: 2.1 }],
    ["End", "12", { start: 2, end: 10 }],
  ])("typing %s %s keeps the overlay at %j", async (field, typed, expected) => {
    const harness = await renderTextTiming();
    fireEvent.change(screen.getByRole("spinbutton", { name: field }), { target: { value: typed } });
    const layer = harness.project().textLayers[0];
    expect(layer.start).toBeCloseTo(expected.start, 9);
    expect(layer.end).toBeCloseTo(expected.end, 9);
  });

  it("makes each accepted change one undo step and ignores text that is not a number", async () => {
    const harness = await renderTextTiming();
    const start = screen.getByRole("spinbutton", { name: "Start" });
    fireEvent.change(start, { target: { value: "" } });
    expect(harness.project().textLayers[0].start).toBe(2);
    fireEvent.change(start, { target: { value: "3" } });
    fireEvent.change(start, { target: { value: "3.0" } });
    fireEvent.change(start, { target: { value: "4" } });
    act(() => harness.controller().undo());
    expect(harness.project().textLayers[0].start).toBe(3);
    act(() => harness.controller().undo());
    expect(harness.project().textLayers[0].start).toBe(2);
  });

  it("is disabled without a project", () => {
    const context = emptyPanelContext();
    render(
      <OverlayTimingFields
        kind="text"
        overlay={{ id: "t", start: 0, end: 1 }}
        controller={context.controller}
        sourceDuration={0}
      />,
    );
    expect((screen.getByRole("spinbutton", { name: "Start" }) as HTMLInputElement).disabled).toBe(true);
    expect((screen.getByRole("spinbutton", { name: "End" }) as HTMLInputElement).disabled).toBe(true);
  });
});
