import { hotkeyHint } from "../../shell/platform";
import { usePlatform } from "../../shell/usePlatform";

/** The global hotkeys, in the platform's own modifier key. */
export function HotkeyHint() {
  return <p className="hotkey-hint">{hotkeyHint(usePlatform())}</p>;
}
