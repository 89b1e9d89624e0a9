import { useEffect, useRef, type RefObject } from "react";

/**
 * While `active`, a pointer press that lands outside every given element calls
 * `onOutside`. Used by menus and popovers that close when the user moves on.
 */
export function usePressOutside(
  active: boolean,
  inside: readonly RefObject<HTMLElement | null>[],
  onOutside: () => void,
): void {
  const latest = useRef({ inside, onOutside });
  latest.current = { inside, onOutside };

  useEffect(() => {
    if (!active) return;
    const onPress = (event: PointerEvent | MouseEvent) => {
      const target = event.target as Node | null;
      const within = latest.current.inside.some((ref) => target && ref.current?.contains(target));
      if (!within) latest.current.onOutside();
    };
    document.addEventListener("mousedown", onPress);
    return () => document.removeEventListener("mousedown", onPress);
  }, [active]);
}
