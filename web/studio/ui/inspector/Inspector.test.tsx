import { fireEvent, screen } from "@testing-library/react";
import { act, useState } from "react";
import type { InspectorSection, InspectorTab, StudioPanelContext } from "../panels/panelContext";
import { renderWithProject } from "../panels/testing";
import { Inspector } from "./Inspector";

function StatefulInspector({
  context,
  initialTab = "video",
}: {
  context: StudioPanelContext;
  initialTab?: InspectorTab;
}) {
  const [tab, setTab] = useState<InspectorTab>(initialTab);
  const [open, setOpen] = useState<ReadonlySet<InspectorSection>>(new Set(["crop", "background", "frameFit"]));
  const toggle = (section: InspectorSection) =>
    setOpen((current) => {
      const next = new Set(current);
      if (!next.delete(section)) next.add(section);
      return next;
    });
  return <Inspector context={context} tab={tab} onTab={setTab} openSections={open} onToggleSection={toggle} />;
}

function choose(list: string, option: string) {
  fireEvent.click(screen.getByRole("button", { name: list }));
  fireEvent.click(screen.getByRole("option", { name: option }));
}

describe("Inspector", () => {
  it("switches tabs", async () => {
    await renderWithProject((context) => <StatefulInspector context={context} />);
    expect(screen.getByRole("tab", { name: "Video" }).getAttribute("aria-selected")).toBe("true");
    fireEvent.click(screen.getByRole("tab", { name: "Effects" }));
    expect(screen.getByRole("tab", { name: "Effects" }).getAttribute("aria-selected")).toBe("true");
    expect(screen.getByRole("slider", { name: "Saturation" })).toBeTruthy();
    expect(screen.queryByRole("slider", { name: "Blur" })).toBeNull();
  });

  it("sets the speed and the preview's playback rate at once", async () => {
    const video = document.createElement("video");
    const harness = await renderWithProject((context) => <StatefulInspector context={context} />, {
      videoElement: video,
    });
    expect(screen.getByRole("button", { name: "Speed" }).textContent).toBe("1.0x");
    choose("Speed", "0.75x");
    expect(screen.getByRole("button", { name: "Speed" }).textContent).toBe("0.75x");
    expect(harness.project().transform.speed).toBe(0.75);
    expect(video.playbackRate).toBe(0.75);
  });

  it("rotates, scales and moves the picture", async () => {
    const harness = await renderWithProject((context) => <StatefulInspector context={context} />);
    choose("Rotation", "90°");
    expect(screen.getByRole("button", { name: "Rotation" }).textContent).toBe("90°");
    fireEvent.change(screen.getByRole("slider", { name: "Scale" }), { target: { value: "150" } });
    fireEvent.change(screen.getByRole("slider", { name: "X" }), { target: { value: "-120" } });
    expect(harness.project().transform).toMatchObject({ rotation: 90, scale: 150, posX: -120, posY: 0 });
    const exactly = { normalizer: (text: string) => text };
    expect(screen.getByText("X  -120", exactly)).toBeTruthy();
    expect(screen.getByText("Y  0", exactly)).toBeTruthy();
  });

  it("compares edited and original length and says whether there are edits", async () => {
    const harness = await renderWithProject((context) => <StatefulInspector context={context} initialTab="audio" />, {
      sourceDuration: 10,
    });
    expect(screen.getByText("Edited: 00:10")).toBeTruthy();
    expect(screen.getByText("No edits yet. Split or trim on the timeline to refine your take.")).toBeTruthy();
    act(() => harness.controller().splitAt(4));
    act(() => harness.controller().setSelectedSegmentId(harness.project().segments[0].id));
    act(() => harness.controller().deleteSelectedSegment());
    expect(screen.getByText("Edited: 00:06")).toBeTruthy();
    expect(screen.getByText("Original: 00:10")).toBeTruthy();
    expect(screen.getByText("Edits are saved automatically. Export when you are ready.")).toBeTruthy();
  });

  it("shows the background colour or blur strength for the chosen background, and folds sections", async () => {
    const harness = await renderWithProject((context) => <StatefulInspector context={context} initialTab="adjust" />);
    expect(screen.queryByLabelText("Background color")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Solid" }));
    fireEvent.change(screen.getByLabelText("Background color"), { target: { value: "#112233" } });
    fireEvent.click(screen.getByRole("button", { name: "Blur" }));
    fireEvent.change(screen.getByRole("slider", { name: "Blur strength" }), { target: { value: "20" } });
    expect(harness.project().adjust).toMatchObject({
      backgroundType: "blur",
      backgroundColor: "#112233",
      backgroundBlur: 20,
    });

    fireEvent.click(screen.getByRole("button", { name: "Crop" }));
    expect(screen.queryByRole("slider", { name: "Crop top" })).toBeNull();
    expect(screen.getByRole("button", { name: "Crop" }).getAttribute("aria-expanded")).toBe("false");
    expect(screen.getByRole("button", { name: "Fit" })).toBeTruthy();
  });
});
