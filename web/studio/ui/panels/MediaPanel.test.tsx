import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { MediaPanel } from "./MediaPanel";
import type { MediaFilter, StudioPanelContext } from "./panelContext";
import { emptyPanelContext, renderWithProject } from "./testing";

function StatefulMediaPanel({ context }: { context: StudioPanelContext }) {
  const [filter, setFilter] = useState<MediaFilter>("all");
  const [highlighted, setHighlighted] = useState("main");
  return (
    <MediaPanel
      context={context}
      filter={filter}
      onFilter={setFilter}
      highlighted={highlighted}
      onHighlight={setHighlighted}
    />
  );
}

function tileNames(): string[] {
  return Array.from(document.querySelectorAll(".studio-media-name"), (name) => name.textContent ?? "");
}

function tileNamed(name: string): HTMLElement {
  return screen.getByText(name, { selector: ".studio-media-name" }).closest("li") as HTMLElement;
}

async function importFile(file: File) {
  await userEvent.upload(screen.getByLabelText("Import"), file, { applyAccept: false });
}

describe("MediaPanel", () => {
  it("lists the recording first, then imports, filtered by type", async () => {
    const harness = await renderWithProject((context) => <StatefulMediaPanel context={context} />, {
      recording: { id: "rec-1", duration: "01:05", chapters: [], name: "Demo take" },
      sourceDuration: 65,
    });
    await importFile(new File(["x"], "logo.png", { type: "image/png" }));
    await importFile(new File(["x"], "theme.mp3", { type: "audio/mpeg" }));
    await waitFor(() => expect(harness.project().mediaAssets).toHaveLength(2));
    expect(tileNames()).toEqual(["Demo take", "logo", "theme"]);
    expect(within(tileNamed("Demo take")).getByText("01:05")).toBeTruthy();

    fireEvent.click(screen.getByRole("button", { name: "Images" }));
    expect(tileNames()).toEqual(["logo"]);
    fireEvent.click(screen.getByRole("button", { name: "Videos" }));
    expect(tileNames()).toEqual(["Demo take"]);
  });

  it("ignores a refused file type and clears the chooser", async () => {
    const harness = await renderWithProject((context) => <StatefulMediaPanel context={context} />);
    await importFile(new File(["x"], "notes.txt", { type: "text/plain" }));
    expect(harness.storage.media).toEqual([]);
    expect(harness.project().mediaAssets).toEqual([]);
    expect((screen.getByLabelText("Import") as HTMLInputElement).value).toBe("");
  });

  it("adds imported pictures at the playhead, never sound, and removes an import", async () => {
    const harness = await renderWithProject((context) => <StatefulMediaPanel context={context} />, { playhead: 2 });
    await importFile(new File(["x"], "logo.png", { type: "image/png" }));
    await importFile(new File(["x"], "theme.mp3", { type: "audio/mpeg" }));
    await waitFor(() => expect(harness.project().mediaAssets).toHaveLength(2));

    expect(within(tileNamed("Demo take")).queryByRole("button", { name: "Add to timeline" })).toBeNull();
    expect(within(tileNamed("theme")).queryByRole("button", { name: "Add to timeline" })).toBeNull();
    fireEvent.click(within(tileNamed("logo")).getByRole("button", { name: "Add to timeline" }));
    const logoId = harness.project().mediaAssets[0].id;
    expect(harness.project().mediaLayers).toMatchObject([{ assetId: logoId, start: 2 }]);

    fireEvent.click(within(tileNamed("logo")).getByRole("button", { name: "Remove layer" }));
    expect(harness.project().mediaAssets.map((asset) => asset.name)).toEqual(["theme"]);
    expect(harness.project().mediaLayers).toEqual([]);
  });

  it("highlights the clicked tile", async () => {
    await renderWithProject((context) => <StatefulMediaPanel context={context} />);
    await importFile(new File(["x"], "logo.png", { type: "image/png" }));
    const logo = await waitFor(() => tileNamed("logo"));
    fireEvent.click(within(logo).getByRole("button", { pressed: false }));
    expect(logo.getAttribute("data-highlighted")).toBe("true");
    expect(tileNamed("Demo take").getAttribute("data-highlighted")).toBe("false");
  });

  it("shows an image from its file URL, or a pending dot until the URL exists", async () => {
    const harness = await renderWithProject((context) => <StatefulMediaPanel context={context} />);
    await importFile(new File(["x"], "logo.png", { type: "image/png" }));
    await waitFor(() => expect(harness.project().mediaAssets).toHaveLength(1));
    expect(tileNamed("logo").querySelector(".studio-media-pending")).toBeTruthy();
    harness.unmount();

    const id = harness.project().mediaAssets[0].id;
    await renderWithProject((context) => <StatefulMediaPanel context={context} />, {
      storage: harness.storage,
      mediaUrls: new Map([[id, "blob:logo"]]),
    });
    await waitFor(() => expect(tileNamed("logo").querySelector("img")?.getAttribute("src")).toBe("blob:logo"));
  });
});

describe("MediaPanel in the empty Studio", () => {
  function renderEmpty(filter: MediaFilter, onOpenLibrary = vi.fn()) {
    const onFilter = vi.fn();
    render(
      <MediaPanel
        context={emptyPanelContext({ onOpenLibrary })}
        filter={filter}
        onFilter={onFilter}
        highlighted="main"
        onHighlight={vi.fn()}
      />,
    );
    return { onFilter, onOpenLibrary };
  }

  it.each(["all", "videos"] as const)("offers a place for a video under %s", (filter) => {
    renderEmpty(filter);
    expect(screen.getByText("Add a video")).toBeTruthy();
    expect(screen.getByText("Untitled project")).toBeTruthy();
    expect(screen.queryByText(/No videos in this project yet/)).toBeNull();
  });

  it.each([
    ["audio", "No audio clips in this project yet."],
    ["images", "No images in this project yet."],
  ] as const)("says %s is empty and leads to the library", (filter, text) => {
    const { onOpenLibrary } = renderEmpty(filter);
    expect(screen.getByText(text)).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Open library" }));
    expect(onOpenLibrary).toHaveBeenCalledTimes(1);
  });

  it("keeps the filters working", () => {
    const { onFilter } = renderEmpty("all");
    fireEvent.click(screen.getByRole("button", { name: "Audio" }));
    expect(onFilter).toHaveBeenCalledWith("audio");
  });

  it.each([
    ["the Add a video tile", /Add a video/],
    ["Import", /^Import$/],
  ])("leads from %s to the library, where a recording is chosen", async (_name, name) => {
    const { onOpenLibrary } = renderEmpty("all");
    await userEvent.click(screen.getByRole("button", { name }));
    expect(onOpenLibrary).toHaveBeenCalledTimes(1);
  });
});
