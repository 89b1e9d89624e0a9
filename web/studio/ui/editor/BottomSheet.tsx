import { X } from "lucide-react";
import { useEffect, useRef, type ReactNode } from "react";
import { studioText } from "../text/studioText";

interface BottomSheetProps {
  readonly title: string;
  readonly onClose: () => void;
  readonly children: ReactNode;
}

/**
 * A panel sliding up from the bottom on narrow windows, over a backdrop that
 * closes it. It covers the editor, so it is modal: Escape closes it, and the
 * editor's shortcuts wait until it is gone.
 */
export function BottomSheet({ title, onClose, children }: BottomSheetProps) {
  const closeLabel = studioText("studioClosePanel");
  const latestClose = useRef(onClose);
  latestClose.current = onClose;
  const sheet = useRef<HTMLElement>(null);

  // As any modal, it takes the focus while open and gives it back on closing.
  useEffect(() => {
    const opener = document.activeElement as HTMLElement | null;
    sheet.current?.focus();
    return () => opener?.focus?.();
  }, []);

  useEffect(() => {
    // On the window, after the page's own handlers: an Escape that already
    // closed something inside the sheet (an open choice list) is not taken twice.
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape" || event.defaultPrevented) return;
      event.preventDefault();
      latestClose.current();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);

  return (
    <div className="studio-sheet-layer">
      <button type="button" className="studio-sheet-backdrop" aria-label={closeLabel} onClick={onClose} />
      <section ref={sheet} className="studio-sheet" role="dialog" aria-modal="true" aria-label={title} tabIndex={-1}>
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
