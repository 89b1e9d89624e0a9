import { shellBridge } from "../../platform/bridge";

/** Shows the folder in the system's file manager; outside the host there is none to ask. */
export function openSaveFolder(folder: string): void {
  shellBridge()
    ?.opener.openPath(folder)
    .catch((reason: unknown) => console.error("Could not open the save folder:", reason));
}
