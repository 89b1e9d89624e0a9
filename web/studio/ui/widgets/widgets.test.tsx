import { fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { Chips } from "./Chips";
import { CollapsibleSection } from "./CollapsibleSection";
import { Slider, trackFraction } from "./Slider";

describe("Slider", () => {
  it.each([
    [100, 0, 200, 0.5],
    [50, 50, 150, 0],
    [150, 50, 150, 1],
    [-40, -200, 200, 0.4],
    [300, 0, 200, 1],
    [5, 5, 5, 0],
  ])("value %f on %f–%f fills %f of the track", (value, min, max, expected) => {
    expect(trackFraction(value, min, max)).toBeCloseTo(expected, 9);
  });

  it("is named by its label, shows the value with its suffix and passes numbers on", () => {
    const onChange = vi.fn();
    render(<Slider label="Brightness" value={120} min={50} max={150} suffix="%" onChange={onChange} />);
    const input = screen.getByRole("slider", { name: "Brightness" });
    expect(screen.getByText("120%")).toBeTruthy();
    fireEvent.change(input, { target: { value: "80" } });
    expect(onChange).toHaveBeenCalledWith(80);
  });
});

describe("Chips", () => {
  it("marks only the chip of the current value as pressed", () => {
    function Harness() {
      const [value, setValue] = useState<"fit" | "fill">("fit");
      return (
        <Chips
          label="Frame fit"
          options={[
            { value: "fit", label: "Fit" },
            { value: "fill", label: "Fill" },
          ]}
          value={value}
          onChoose={setValue}
        />
      );
    }
    render(<Harness />);
    fireEvent.click(screen.getByRole("button", { name: "Fill" }));
    expect(screen.getByRole("button", { name: "Fill" }).getAttribute("aria-pressed")).toBe("true");
    expect(screen.getByRole("button", { name: "Fit" }).getAttribute("aria-pressed")).toBe("false");
  });
});

describe("CollapsibleSection", () => {
  it("shows its content only while open and reports its state", () => {
    const onToggle = vi.fn();
    const { rerender } = render(
      <CollapsibleSection title="Crop" open onToggle={onToggle}>
        <p>inside</p>
      </CollapsibleSection>,
    );
    const header = screen.getByRole("button", { name: "Crop" });
    expect(header.getAttribute("aria-expanded")).toBe("true");
    fireEvent.click(header);
    expect(onToggle).toHaveBeenCalledTimes(1);
    rerender(
      <CollapsibleSection title="Crop" open={false} onToggle={onToggle}>
        <p>inside</p>
      </CollapsibleSection>,
    );
    expect(screen.queryByText("inside")).toBeNull();
    expect(header.getAttribute("aria-expanded")).toBe("false");
  });
});
