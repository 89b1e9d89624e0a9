import type { ReactNode } from "react";
import { studioText } from "../text/studioText";

interface LayerListProps<T extends { readonly id: string }> {
  readonly layers: readonly T[];
  readonly renderLayer: (layer: T) => ReactNode;
  /** What an empty list says; the layer panels share one text. */
  readonly emptyText?: string;
}

/** One card per layer, or a short note on how to add the first one. */
export function LayerList<T extends { readonly id: string }>({
  layers,
  renderLayer,
  emptyText = studioText("studioNoLayersYet"),
}: LayerListProps<T>) {
  if (layers.length === 0) return <p className="studio-panel-empty">{emptyText}</p>;
  return (
    <ul className="studio-layer-list">
      {layers.map((layer) => (
        <li key={layer.id} className="studio-layer-card">
          {renderLayer(layer)}
        </li>
      ))}
    </ul>
  );
}
