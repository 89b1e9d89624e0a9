import { useLayoutEffect, useRef, useState, type ReactNode, type UIEvent } from "react";
import { useElementSize } from "../ui/useElementSize";
import { scrollToShow, visibleRows } from "./windowing";

type VirtualListProps<Item> = {
  items: readonly Item[];
  itemKey: (item: Item) => string;
  renderItem: (item: Item) => ReactNode;
  /** Kept in view when it changes, e.g. the selected row. */
  focusIndex: number | null;
  className?: string;
  listClassName?: string;
  /** Rows made on each side of the visible ones. */
  overscan?: number;
};

/** Rows made before the list has been measured (also in tests without layout). */
const INITIAL_ROWS = 30;

/**
 * A scrolling list that puts only the rows in view (and a few around them) in
 * the page, with spacers standing in for the rest. Rows may be of any height
 * as long as they all share it: it is measured from the rows themselves, so
 * the row component can change without telling the list.
 */
export function VirtualList<Item>({
  items,
  itemKey,
  renderItem,
  focusIndex,
  className,
  listClassName,
  overscan = 4,
}: VirtualListProps<Item>) {
  const [viewport, setViewport] = useState<HTMLDivElement | null>(null);
  const list = useRef<HTMLUListElement>(null);
  const [scrollTop, setScrollTop] = useState(0);
  const [rowPitch, setRowPitch] = useState(0);
  const viewportHeight = useElementSize(viewport).height;

  const { start, end } = visibleRows({
    scrollTop,
    viewportHeight,
    rowPitch,
    count: items.length,
    overscan,
    initialRows: INITIAL_ROWS,
  });

  // The pitch includes the gap between rows: from one row's top to the next.
  // Measured after every render, since styles and the window width change it
  // without any prop changing; it is set only when it differs, so it settles.
  // eslint-disable-next-line react-hooks/exhaustive-deps -- runs after every render on purpose
  useLayoutEffect(() => {
    const rows = list.current?.children;
    if (!rows || rows.length < 2) return;
    const pitch = (rows[1] as HTMLElement).offsetTop - (rows[0] as HTMLElement).offsetTop;
    if (pitch > 0 && pitch !== rowPitch) setRowPitch(pitch);
  });

  useLayoutEffect(() => {
    if (!viewport || focusIndex === null || focusIndex < 0 || rowPitch <= 0) return;
    const target = scrollToShow(focusIndex, viewport.scrollTop, viewport.clientHeight, rowPitch);
    if (target !== viewport.scrollTop) viewport.scrollTop = target;
  }, [viewport, focusIndex, rowPitch]);

  const onScroll = (event: UIEvent<HTMLDivElement>) => setScrollTop(event.currentTarget.scrollTop);
  const pitch = rowPitch > 0 ? rowPitch : 0;

  return (
    <div ref={setViewport} className={className} onScroll={onScroll}>
      <ul
        ref={list}
        className={listClassName}
        style={{ paddingTop: start * pitch, paddingBottom: (items.length - end) * pitch }}
      >
        {items.slice(start, end).map((item) => (
          <li key={itemKey(item)} className="virtual-list-row">
            {renderItem(item)}
          </li>
        ))}
      </ul>
    </div>
  );
}
