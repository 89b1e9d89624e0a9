import { render } from "@testing-library/react";
import type { MediaTile } from "./mediaTiles";
import { thumbnailFor } from "./thumbnailCache";
import { TileThumbnail } from "./TileThumbnail";

function tile(overrides: Partial<MediaTile>): MediaTile {
  return { id: "a1", name: "Clip", type: "video", badge: "1.0 MB", origin: "imported", ...overrides };
}

function symbolClass(container: HTMLElement): string | null {
  return container.querySelector("svg")?.getAttribute("class") ?? null;
}

describe("TileThumbnail", () => {
  it.each([
    ["the recording without its still", tile({ id: "main", origin: "recording" }), "lucide-film"],
    ["an imported clip without its still", tile({}), "lucide-play"],
    ["a sound", tile({ type: "audio" }), "lucide-volume2"],
  ])("shows a symbol for %s", (_case, shown, symbol) => {
    // A video URL jsdom never loads keeps the still pending.
    const { container } = render(
      <TileThumbnail tile={shown} url="blob:never-loads" thumbnailKey={`pending:${shown.id}`} />,
    );
    expect(symbolClass(container)).toContain(symbol);
  });

  it("shows a cached still at once", async () => {
    await thumbnailFor("asset:cached", "blob:video", async () => "blob:still");
    const { container } = render(
      <TileThumbnail tile={tile({ id: "cached" })} url="blob:video" thumbnailKey="asset:cached" />,
    );
    expect(container.querySelector("img")?.getAttribute("src")).toBe("blob:still");
  });

  it("shows an image itself, or a pending dot before its URL exists", () => {
    const image = tile({ type: "image" });
    const { container, rerender } = render(<TileThumbnail tile={image} url={null} thumbnailKey="asset:a1" />);
    expect(container.querySelector(".studio-media-pending")).toBeTruthy();
    rerender(<TileThumbnail tile={image} url="blob:image" thumbnailKey="asset:a1" />);
    expect(container.querySelector("img")?.getAttribute("src")).toBe("blob:image");
  });
});
