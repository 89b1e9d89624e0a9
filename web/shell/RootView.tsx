// The top component of every window. The label is read after the first render,
// so nothing is drawn until the window knows what it is.
import { useEffect, useLayoutEffect, useState } from "react";
import { currentWindowLabel } from "./host";
import { MainThemeProvider } from "./MainTheme";
import { PlaceholderAuxPage } from "./PlaceholderAuxPage";
import { SpinePage } from "./SpinePage";
import { isAuxiliaryRole, windowRoleFor, type WindowRole } from "./windowRoles";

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
      return <PlaceholderAuxPage theme="dark" />;
    case "bubble-preview":
      return <PlaceholderAuxPage theme="light" />;
    case "main":
      return (
        <MainThemeProvider>
          <SpinePage />
        </MainThemeProvider>
      );
  }
}
