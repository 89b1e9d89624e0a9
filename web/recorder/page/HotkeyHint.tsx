import { hotkeyHint } from "../../platform/platform";
import { usePlatform } from "../../platform/usePlatform";

/** The global hotkeys, in the platform's own modifier key. */
export function HotkeyHint() {
  return <p className="hotkey-hint">{hotkeyHint(usePlatform())}</p>;
}
