import { BookOpen, Ellipsis, HeartHandshake, Info, X } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { openProductLink, PRODUCT_LINKS } from "../../ui/productLinks";
import { usePressOutside } from "../../ui/usePressOutside";

type MoreMenuProps = {
  aboutCurrent: boolean;
  aboutDisabled: boolean;
  onAbout: () => void;
};

/** Narrow windows move Docs, About and Support into this menu. */
export function MoreMenu({ aboutCurrent, aboutDisabled, onAbout }: MoreMenuProps) {
  const [open, setOpen] = useState(false);
  const button = useRef<HTMLButtonElement>(null);
  const menu = useRef<HTMLDivElement>(null);
  usePressOutside(open, [button, menu], () => setOpen(false));

  useEffect(() => {
    if (!open) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      setOpen(false);
      button.current?.focus();
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, [open]);

  const choose = (action: () => void) => () => {
    setOpen(false);
    action();
  };

  return (
    <div className="window-chrome-more-anchor">
      <button
        ref={button}
        type="button"
        className="window-chrome-more"
        aria-label={open ? "Close menu" : "More"}
        aria-haspopup="menu"
        aria-expanded={open}
        data-no-drag
        onClick={() => setOpen((isOpen) => !isOpen)}
      >
        {open ? <X size={16} aria-hidden="true" /> : <Ellipsis size={16} aria-hidden="true" />}
      </button>
      {open && (
        <div ref={menu} className="window-chrome-menu" role="menu" aria-label="More" data-no-drag>
          <button
            type="button"
            role="menuitem"
            className="window-chrome-menu-item"
            onClick={choose(() => openProductLink(PRODUCT_LINKS.docs))}
          >
            <BookOpen size={15} aria-hidden="true" />
            Docs
          </button>
          <button
            type="button"
            role="menuitem"
            className="window-chrome-menu-item"
            aria-current={aboutCurrent ? "page" : undefined}
            disabled={aboutDisabled}
            onClick={choose(onAbout)}
          >
            <Info size={15} aria-hidden="true" />
            About
          </button>
          <button
            type="button"
            role="menuitem"
            className="window-chrome-menu-item window-chrome-menu-item--support"
            onClick={choose(() => openProductLink(PRODUCT_LINKS.support))}
          >
            <HeartHandshake size={15} aria-hidden="true" />
            Support
          </button>
        </div>
      )}
    </div>
  );
}
