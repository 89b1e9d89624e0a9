import { X } from "lucide-react";
import type { ReactNode } from "react";
import { studioText } from "../text/studioText";

interface BottomSheetProps {
  readonly title: string;
  readonly onClose: () => void;
  readonly children: ReactNode;
}

/** A panel sliding up from the bottom on narrow windows, over a backdrop that closes it. */
export function BottomSheet({ title, onClose, children }: BottomSheetProps) {
  const closeLabel = studioText("studioClosePanel");
  return (
    <div className="studio-sheet-layer">
      <button type="button" className="studio-sheet-backdrop" aria-label={closeLabel} onClick={onClose} />
      <section className="studio-sheet" role="dialog" aria-label={title}>
        <header className="studio-sheet-bar">
          <h2 className="studio-sheet-title">{title}</h2>
          <button type="button" className="studio-editor-icon-button" aria-label={closeLabel} onClick={onClose}>
            <X size={16} aria-hidden="true" />
          </button>
        </header>
        <div className="studio-sheet-body">{children}</div>
      </section>
    </div>
  );
}
