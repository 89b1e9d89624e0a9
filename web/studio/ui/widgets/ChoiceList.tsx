import { Check, ChevronDown } from "lucide-react";
import { useCallback, useEffect, useId, useLayoutEffect, useRef, useState, type CSSProperties } from "react";
import { createPortal } from "react-dom";
import { estimatedListHeight, placeChoiceList, type ChoiceListSize, type ListPlacement } from "./choiceListPlacement";
import "./widgets.css";

export interface ChoiceOption<T extends string> {
  readonly value: T;
  readonly label: string;
  /** What the closed button shows; the label when absent. */
  readonly shortLabel?: string;
}

interface ChoiceListProps<T extends string> {
  /** Names the button and the list for assistive technology. */
  readonly label: string;
  readonly options: readonly ChoiceOption<T>[];
  readonly value: T;
  readonly onChoose: (value: T) => void;
  readonly size?: ChoiceListSize;
  readonly fullWidth?: boolean;
  readonly disabled?: boolean;
}

/**
 * A button that opens its options in a list floating over the page, so the
 * list is never cut off by a scrolling panel. Both parts carry
 * `data-choice-list`, which the editor's keyboard shortcuts look for to leave
 * key presses inside a choice alone.
 */
export function ChoiceList<T extends string>({
  label,
  options,
  value,
  onChoose,
  size = "md",
  fullWidth = false,
  disabled = false,
}: ChoiceListProps<T>) {
  const [open, setOpen] = useState(false);
  const [placement, setPlacement] = useState<ListPlacement | null>(null);
  const buttonRef = useRef<HTMLButtonElement>(null);
  const listRef = useRef<HTMLDivElement>(null);
  const listId = useId();
  const chosen = options.find((option) => option.value === value) ?? options[0];

  const place = useCallback(() => {
    const button = buttonRef.current;
    if (!button) return;
    const anchor = button.getBoundingClientRect();
    const list = listRef.current?.getBoundingClientRect();
    const measured = list !== undefined && list.height > 0;
    setPlacement(
      placeChoiceList({
        anchor,
        viewport: { width: window.innerWidth, height: window.innerHeight },
        listHeight: measured ? list.height : estimatedListHeight(options.length, size),
        listWidth: measured ? list.width : anchor.width,
        fullWidth,
      }),
    );
  }, [options.length, size, fullWidth]);

  const close = useCallback(() => {
    setOpen(false);
    setPlacement(null);
  }, []);

  // The list is in the page but not yet painted here, so it is placed with
  // its real size when layout gives one, and with the estimate otherwise.
  useLayoutEffect(() => {
    if (open) place();
  }, [open, place]);

  // The list sits at the end of the page, so focus moves into it to keep it reachable by keyboard.
  useEffect(() => {
    if (!open) return;
    const options = listRef.current?.querySelectorAll<HTMLButtonElement>("[role=option]");
    const selected = listRef.current?.querySelector<HTMLButtonElement>("[aria-selected=true]");
    (selected ?? options?.[0])?.focus();
  }, [open]);

  const moveFocus = (step: 1 | -1) => {
    const options = Array.from(listRef.current?.querySelectorAll<HTMLButtonElement>("[role=option]") ?? []);
    if (options.length === 0) return;
    const index = options.indexOf(document.activeElement as HTMLButtonElement);
    options[(index + step + options.length) % options.length].focus();
  };

  useEffect(() => {
    if (!open) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      event.preventDefault();
      close();
      buttonRef.current?.focus();
    };
    const onPress = (event: MouseEvent) => {
      const target = event.target as Node | null;
      if (target && (buttonRef.current?.contains(target) || listRef.current?.contains(target))) return;
      close();
    };
    window.addEventListener("resize", place);
    window.addEventListener("scroll", place, true);
    document.addEventListener("keydown", onKey);
    document.addEventListener("mousedown", onPress);
    return () => {
      window.removeEventListener("resize", place);
      window.removeEventListener("scroll", place, true);
      document.removeEventListener("keydown", onKey);
      document.removeEventListener("mousedown", onPress);
    };
  }, [open, place, close]);

  useEffect(() => {
    if (disabled) close();
  }, [disabled, close]);

  const listStyle: CSSProperties | undefined = placement
    ? { top: placement.top, left: placement.left, minWidth: placement.minWidth, maxWidth: placement.maxWidth }
    : undefined;

  return (
    <>
      <button
        ref={buttonRef}
        type="button"
        className={`studio-choice studio-choice--${size}${fullWidth ? " studio-choice--full" : ""}`}
        aria-label={label}
        aria-haspopup="listbox"
        aria-expanded={open}
        aria-controls={open ? listId : undefined}
        disabled={disabled}
        data-choice-list=""
        onClick={() => (open ? close() : setOpen(true))}
      >
        <span className="studio-choice-value">{chosen ? (chosen.shortLabel ?? chosen.label) : ""}</span>
        <ChevronDown size={14} aria-hidden="true" />
      </button>
      {open &&
        createPortal(
          <div
            ref={listRef}
            id={listId}
            role="listbox"
            aria-label={label}
            className={`studio-choice-list studio-choice-list--${size}`}
            data-side={placement?.side}
            data-choice-list=""
            style={listStyle}
            onKeyDown={(event) => {
              if (event.key === "ArrowDown" || event.key === "ArrowUp") {
                event.preventDefault();
                moveFocus(event.key === "ArrowDown" ? 1 : -1);
              } else if (event.key === "Tab") {
                // Past the end of the page there is nowhere to go; back to the button instead.
                event.preventDefault();
                close();
                buttonRef.current?.focus();
              }
            }}
          >
            {options.map((option) => {
              const selected = option.value === chosen?.value;
              return (
                <button
                  key={option.value}
                  type="button"
                  role="option"
                  aria-selected={selected}
                  className="studio-choice-option"
                  onClick={() => {
                    onChoose(option.value);
                    close();
                    buttonRef.current?.focus();
                  }}
                >
                  <span>{option.label}</span>
                  {selected && <Check size={14} aria-hidden="true" />}
                </button>
              );
            })}
          </div>,
          document.body,
        )}
    </>
  );
}
