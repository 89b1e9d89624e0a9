import { fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { ChoiceList, type ChoiceOption } from "./ChoiceList";

const RATIOS: ChoiceOption<string>[] = [
  { value: "16:9", label: "16:9 Widescreen", shortLabel: "16:9" },
  { value: "9:16", label: "9:16 Vertical", shortLabel: "9:16" },
  { value: "1:1", label: "1:1 Square", shortLabel: "1:1" },
];

function Harness({ initial = "16:9" }: { initial?: string }) {
  const [value, setValue] = useState(initial);
  return (
    <>
      <ChoiceList label="Aspect ratio" options={RATIOS} value={value} onChoose={setValue} />
      <p>outside</p>
    </>
  );
}

function openList() {
  fireEvent.click(screen.getByRole("button", { name: "Aspect ratio" }));
  return screen.getByRole("listbox", { name: "Aspect ratio" });
}

describe("ChoiceList", () => {
  it("shows the chosen option's short label, or the first option when the value matches none", () => {
    const { unmount } = render(<Harness initial="9:16" />);
    expect(screen.getByRole("button", { name: "Aspect ratio" }).textContent).toBe("9:16");
    unmount();
    render(<Harness initial="4:3" />);
    expect(screen.getByRole("button", { name: "Aspect ratio" }).textContent).toBe("16:9");
  });

  it("lists the options with the chosen one selected, and closes on choosing", () => {
    render(<Harness />);
    const list = openList();
    expect(screen.getByRole("button", { name: "Aspect ratio" }).getAttribute("aria-expanded")).toBe("true");
    expect(screen.getByRole("option", { name: "16:9 Widescreen" }).getAttribute("aria-selected")).toBe("true");
    expect(list.querySelectorAll("svg")).toHaveLength(1);
    fireEvent.click(screen.getByRole("option", { name: "1:1 Square" }));
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(screen.getByRole("button", { name: "Aspect ratio" }).textContent).toBe("1:1");
  });

  it.each([
    ["Escape", () => fireEvent.keyDown(document, { key: "Escape" })],
    ["a press outside", () => fireEvent.mouseDown(screen.getByText("outside"))],
  ])("closes on %s without changing the choice", (_case, close) => {
    render(<Harness />);
    openList();
    close();
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(screen.getByRole("button", { name: "Aspect ratio" }).textContent).toBe("16:9");
  });

  it("stays open on a press inside its list", () => {
    render(<Harness />);
    const list = openList();
    fireEvent.mouseDown(list);
    expect(screen.getByRole("listbox")).toBeTruthy();
  });

  it("places a list that cannot be measured yet by its estimated height, above a button near the bottom", () => {
    render(<Harness />);
    const button = screen.getByRole("button", { name: "Aspect ratio" });
    button.getBoundingClientRect = () =>
      ({ top: 700, bottom: 730, left: 20, right: 140, width: 120, height: 30 }) as DOMRect;
    const list = openList();
    // 3 options × 42 px + 12 = 138 px do not fit in the 26 px below, so the list opens above: 700 − 4 − 138.
    expect(window.innerHeight).toBe(768);
    expect(list.getAttribute("data-side")).toBe("above");
    expect(list.style.top).toBe("558px");
    expect(list.style.minWidth).toBe("120px");
  });
});

describe("ChoiceList placement", () => {
  it("is placed again when the window is resized", () => {
    render(<Harness />);
    const button = screen.getByRole("button", { name: "Aspect ratio" });
    const at = (top: number) => () =>
      ({ top, bottom: top + 30, left: 20, right: 140, width: 120, height: 30 }) as DOMRect;
    button.getBoundingClientRect = at(100);
    const list = openList();
    expect([list.getAttribute("data-side"), list.style.top]).toEqual(["below", "134px"]);
    button.getBoundingClientRect = at(700);
    fireEvent(window, new Event("resize"));
    expect([list.getAttribute("data-side"), list.style.top]).toEqual(["above", "558px"]);
  });
});

describe("ChoiceList by keyboard", () => {
  it("focuses the chosen option on opening and moves with the arrow keys", () => {
    render(<Harness initial="9:16" />);
    const list = openList();
    expect(document.activeElement?.textContent).toBe("9:16 Vertical");
    fireEvent.keyDown(list, { key: "ArrowDown" });
    expect(document.activeElement?.textContent).toBe("1:1 Square");
    fireEvent.keyDown(list, { key: "ArrowDown" });
    expect(document.activeElement?.textContent).toBe("16:9 Widescreen");
    fireEvent.keyDown(list, { key: "ArrowUp" });
    expect(document.activeElement?.textContent).toBe("1:1 Square");
  });
});
