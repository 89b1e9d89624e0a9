// The Studio's buttons live in the window header, far from the Studio in the
// component tree. The header's actions container registers itself here while
// the Studio screen shows; the Studio portals its buttons into it.
import { createContext, useContext, useState, type ReactNode } from "react";

type HeaderActionsSlotState = {
  slot: HTMLElement | null;
  setSlot: (slot: HTMLElement | null) => void;
};

const HeaderActionsSlotContext = createContext<HeaderActionsSlotState | null>(null);

export function HeaderActionsSlotProvider({ children }: { children: ReactNode }) {
  const [slot, setSlot] = useState<HTMLElement | null>(null);
  return <HeaderActionsSlotContext.Provider value={{ slot, setSlot }}>{children}</HeaderActionsSlotContext.Provider>;
}

function useSlotState(): HeaderActionsSlotState {
  const state = useContext(HeaderActionsSlotContext);
  if (!state) throw new Error("The header actions slot needs a HeaderActionsSlotProvider around it.");
  return state;
}

/** The element to portal header buttons into, or null while there is none. */
export function useHeaderActionsSlot(): HTMLElement | null {
  return useSlotState().slot;
}

/** A ref callback for the container that serves as the slot; React calls it with null when it goes. */
export function useRegisterHeaderActionsSlot(): (element: HTMLElement | null) => void {
  return useSlotState().setSlot;
}
