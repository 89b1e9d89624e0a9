import { useMemo, useState, type MouseEvent, type PointerEvent } from "react";
import { mediaLayerRect, type Size } from "../../model/composition";
import type { DrawnOverlay } from "../../model/overlayShapes";
import type { MediaAsset, MediaLayer, Overlay } from "../../model/types";
import type { SelectedOverlay } from "../common/studioKeyboard";
import { overlaySprite } from "../../export/overlaySprites";
import { studioText } from "../text/studioText";
import { DrawnOverlayView } from "./DrawnOverlayView";
import { MediaOverlayView } from "./MediaOverlayView";
import { mediaLayerSource, overlaysAt, type MediaSource, type OverlayLists } from "../../model/overlayPlacement";
import { OverlayItem } from "./OverlayItem";
import { useOverlayDrag, type OverlayDragCallbacks } from "./useOverlayDrag";

interface OverlayLayerProps extends OverlayDragCallbacks {
  readonly overlays: OverlayLists;
  readonly mediaAssets: readonly MediaAsset[];
  readonly mediaUrls: ReadonlyMap<string, string>;
  readonly sourceTime: number;
  readonly selectedOverlay: SelectedOverlay | null;
  readonly onClearSelection: () => void;
  /** The output frame the overlays are laid out on, in its own pixels. */
  readonly frame: Size;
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

interface ItemHandlers {
  readonly label: string;
  readonly selected: boolean;
  readonly onPointerDown: (event: PointerEvent<HTMLElement>) => void;
  readonly onPointerMove: (event: PointerEvent<HTMLElement>) => void;
  readonly onPointerEnd: (event: PointerEvent<HTMLElement>) => void;
  readonly onSelect: () => void;
}

function DrawnOverlayItem({ overlay, frame, ...handlers }: ItemHandlers & { overlay: DrawnOverlay; frame: Size }) {
  const sprite = useMemo(() => overlaySprite(overlay, frame), [overlay, frame]);
  return (
    <OverlayItem overlay={overlay} area={sprite.area} {...handlers}>
      <DrawnOverlayView sprite={sprite} />
    </OverlayItem>
  );
}

interface MediaItemProps extends ItemHandlers {
  readonly layer: MediaLayer;
  readonly source: MediaSource;
  readonly sourceTime: number;
  readonly frame: Size;
}

function MediaOverlayItem({ layer, source, sourceTime, frame, ...handlers }: MediaItemProps) {
  const [natural, setNatural] = useState<Size>({ width: 0, height: 0 });
  return (
    <OverlayItem overlay={layer} area={mediaLayerRect(layer, frame, natural)} {...handlers}>
      <MediaOverlayView layer={layer} source={source} sourceTime={sourceTime} onNaturalSize={setNatural} />
    </OverlayItem>
  );
}

/** The overlays showing at the playhead, over the picture, each selectable and draggable. */
export function OverlayLayer({
  overlays,
  mediaAssets,
  mediaUrls,
  sourceTime,
  selectedOverlay,
  onClearSelection,
  frame,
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
        const reference = { kind: overlay.kind, id: overlay.id };
        const handlers: ItemHandlers = {
          label: overlayLabel(overlay, mediaAssets),
          selected: selectedOverlay?.kind === overlay.kind && selectedOverlay.id === overlay.id,
          onPointerDown: (event) => drag.start(reference, event),
          onPointerMove: drag.move,
          onPointerEnd: drag.end,
          onSelect: () => callbacks.onSelectOverlay(reference),
        };
        const key = `${overlay.kind}:${overlay.id}`;
        if (overlay.kind !== "media")
          return <DrawnOverlayItem key={key} overlay={overlay} frame={frame} {...handlers} />;
        const source = mediaLayerSource(overlay, mediaAssets, mediaUrls);
        if (!source) return null;
        return (
          <MediaOverlayItem
            key={key}
            layer={overlay}
            source={source}
            sourceTime={sourceTime}
            frame={frame}
            {...handlers}
          />
        );
      })}
    </div>
  );
}
