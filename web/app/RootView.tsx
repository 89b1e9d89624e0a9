// Layer app, the top: the windows (main, control pill, bubble), the main
// window's pages and header, the tray, the window arrangement and the handlers
// of recording events, wiring the features together. It may import every
// other layer; nothing imports it.
//
// The top component of every window. The label is read after the first render,
// so nothing is drawn until the window knows what it is.
import { useEffect, useLayoutEffect, useState } from "react";
import { currentWindowLabel } from "../platform/host";
import { BubbleWindowPage } from "./bubble/BubbleWindowPage";
import { HeaderActionsSlotProvider } from "../ui/HeaderActionsSlot";
import { MainApp } from "./main/MainApp";
import { MainThemeProvider } from "../ui/MainTheme";
import { ControlPillPage } from "./pill/ControlPillPage";
import { isAuxiliaryRole, windowRoleFor, type WindowRole } from "../platform/windowRoles";

const AUX_WINDOW_ATTRIBUTE = "data-aux-window";

export function RootView() {
  const [label, setLabel] = useState("");

  useEffect(() => {
    setLabel(currentWindowLabel());
  }, []);

  const role = label === "" ? null : windowRoleFor(label);

  // Before paint, so a floating window never flashes the page background.
  useLayoutEffect(() => {
    if (role === null) return;
    const root = document.documentElement;
    if (!isAuxiliaryRole(role)) {
      root.removeAttribute(AUX_WINDOW_ATTRIBUTE);
      return;
    }
    root.setAttribute(AUX_WINDOW_ATTRIBUTE, "true");
    return () => root.removeAttribute(AUX_WINDOW_ATTRIBUTE);
  }, [role]);

  return role === null ? null : <WindowPage role={role} />;
}

function WindowPage({ role }: { role: WindowRole }) {
  switch (role) {
    case "control-pill":
      return <ControlPillPage />;
    case "bubble-preview":
      return <BubbleWindowPage />;
    case "main":
      return (
        <MainThemeProvider>
          <HeaderActionsSlotProvider>
            <MainApp />
          </HeaderActionsSlotProvider>
        </MainThemeProvider>
      );
  }
}
