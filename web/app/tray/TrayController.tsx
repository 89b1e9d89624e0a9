// The tray icon with its menu and the global hotkeys, for as long as the main
// window's page lives. Neither talks to the recording controller: both send
// the cross-window events, and the main window's handlers apply the guards.
import { useEffect, useRef } from "react";
import { shellBridge, type TrayOptions } from "../../platform/bridge";
import { getPlatform, type Platform } from "../../platform/platform";
import { sendAction, sendAppCommand } from "../../recorder/protocol/events";
import { registerGlobalHotkeys } from "./hotkeys";
import {
  menuOpensOnLeftClick,
  shellTrayMenu,
  trayItemSend,
  trayLook,
  trayMenuEntries,
  trayTooltip,
  type TrayInputs,
  type TraySend,
} from "./trayMenu";

function send(what: TraySend) {
  const sent = what.kind === "command" ? sendAppCommand(what.command) : sendAction(what.action);
  sent.catch((error: unknown) => console.error("Could not send from the tray", error));
}

function trayOptions(inputs: TrayInputs, platform: Platform): TrayOptions {
  return {
    tooltip: trayTooltip(inputs),
    menu: shellTrayMenu(trayMenuEntries(inputs), platform),
    look: trayLook(inputs),
    menuOnLeftClick: menuOpensOnLeftClick(platform),
  };
}

/** Renders nothing; `MainApp` gives it the recording's inputs on every render. */
export function TrayController(inputs: TrayInputs) {
  const latestInputs = useRef(inputs);
  latestInputs.current = inputs;
  // Set once the tray exists; updates before then are folded into its creation.
  const platformOfTray = useRef<Platform | null>(null);

  useEffect(() => {
    const bridge = shellBridge();
    if (!bridge) return;
    let gone = false;
    const stopMenuClicks = bridge.tray.onMenuItem((id) => {
      const what = trayItemSend(id);
      if (what) send(what);
    });

    const setUp = async () => {
      const platform = await getPlatform().catch((): Platform => "linux");
      if (gone) return;
      // Created with the current inputs, so a menu made before the first
      // change of the inputs already shows the right enabled states.
      const created = trayOptions(latestInputs.current, platform);
      await bridge.tray.set(created);
      if (gone) {
        await bridge.tray.remove();
        return;
      }
      platformOfTray.current = platform;
      // Inputs that changed while the tray was being created found no tray to
      // update (the save folder usually arrives just then): catch up once.
      const latest = trayOptions(latestInputs.current, platform);
      if (JSON.stringify(latest) !== JSON.stringify(created)) await bridge.tray.set(latest);
      const failures = await registerGlobalHotkeys(bridge.shortcuts, send);
      if (gone) await bridge.shortcuts.unregisterAll();
      else for (const failure of failures) console.error("Could not register a global hotkey", failure);
    };
    setUp().catch((error: unknown) => console.error("Could not set up the tray", error));

    return () => {
      gone = true;
      platformOfTray.current = null;
      stopMenuClicks();
      bridge.shortcuts.unregisterAll().catch(() => {});
      bridge.tray.remove().catch(() => {});
    };
  }, []);

  const options = trayOptions(inputs, platformOfTray.current ?? "linux");
  const optionsKey = JSON.stringify(options);
  useEffect(() => {
    const bridge = shellBridge();
    const platform = platformOfTray.current;
    if (!bridge || !platform) return;
    // A failed update shows nothing; the next change tries again.
    bridge.tray.set(trayOptions(latestInputs.current, platform)).catch(() => {});
  }, [optionsKey]);

  return null;
}
