import { useState, type MouseEvent } from "react";
import type { MediaAsset, Overlay } from "../../model/types";
import type { SelectedOverlay } from "../editor/studioKeyboard";
import { studioText } from "../text/studioText";
import { mediaLayerSource, overlaysAt, type OverlayLists } from "./overlayPlacement";
import { OverlayContent } from "./OverlayContent";
import { OverlayItem } from "./OverlayItem";
import { useOverlayDrag, type OverlayDragCallbacks } from "./useOverlayDrag";

interface OverlayLayerProps extends OverlayDragCallbacks {
  readonly overlays: OverlayLists;
  readonly mediaAssets: readonly MediaAsset[];
  readonly mediaUrls: ReadonlyMap<string, string>;
  readonly sourceTime: number;
  readonly selectedOverlay: SelectedOverlay | null;
  readonly onClearSelection: () => void;
}

function overlayLabel(overlay: Overlay, assets: readonly MediaAsset[]): string {
  switch (overlay.kind) {
    case "element":
      return overlay.label ?? studioText(`studioElement_${overlay.element}`);
    case "media":
      return assets.find((asset) => asset.id === overlay.assetId)?.name ?? "";
    default:
      return overlay.content;
  }
}

function sizeFactor(overlay: Overlay): number | undefined {
  return overlay.kind === "element" || overlay.kind === "media" ? overlay.scale : undefined;
}

/** The overlays showing at the playhead, over the picture, each selectable and draggable. */
export function OverlayLayer({
  overlays,
  mediaAssets,
  mediaUrls,
  sourceTime,
  selectedOverlay,
  onClearSelection,
  ...callbacks
}: OverlayLayerProps) {
  const [layer, setLayer] = useState<HTMLDivElement | null>(null);
  const drag = useOverlayDrag(layer, callbacks);

  const onClick = (event: MouseEvent<HTMLDivElement>) => {
    if (event.target === event.currentTarget) onClearSelection();
  };

  return (
    <div ref={setLayer} className="studio-overlay-layer" onClick={onClick}>
      {overlaysAt(overlays, sourceTime).map((overlay) => {
        const media = overlay.kind === "media" ? mediaLayerSource(overlay, mediaAssets, mediaUrls) : null;
        if (overlay.kind === "media" && !media) return null;
        const reference = { kind: overlay.kind, id: overlay.id };
        return (
          <OverlayItem
            key={`${overlay.kind}:${overlay.id}`}
            overlay={overlay}
            label={overlayLabel(overlay, mediaAssets)}
            selected={selectedOverlay?.kind === overlay.kind && selectedOverlay.id === overlay.id}
            scale={sizeFactor(overlay)}
            onPointerDown={(event) => drag.start(reference, event)}
            onPointerMove={drag.move}
            onPointerEnd={drag.end}
            onSelect={() => callbacks.onSelectOverlay(reference)}
          >
            <OverlayContent overlay={overlay} media={media} sourceTime={sourceTime} />
          </OverlayItem>
        );
      })}
    </div>
  );
}
