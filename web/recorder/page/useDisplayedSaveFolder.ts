import { useEffect, useState } from "react";
import { invokeHost } from "../../platform/host";
import { defaultSaveFolderText, getPlatform } from "../../platform/platform";

/**
 * The save folder the page shows, worked out once when the page is first
 * shown. A first run stores the host's default folder; a host that cannot
 * name it gets the platform's usual place displayed but not stored, so a start
 * then fails with the controller's save error instead of writing somewhere odd.
 */
export function useDisplayedSaveFolder(saveFolder: string, storeSaveFolder: (folder: string) => void): string {
  const [displayed, setDisplayed] = useState(saveFolder);
  const [initial] = useState(() => ({ saveFolder, storeSaveFolder }));

  useEffect(() => {
    if (initial.saveFolder !== "") return;
    let current = true;
    invokeHost<string>("get_default_save_folder").then(
      (folder) => {
        if (!current) return;
        setDisplayed(folder);
        initial.storeSaveFolder(folder);
      },
      async () => {
        const platform = await getPlatform().catch(() => "macos" as const);
        if (current) setDisplayed(defaultSaveFolderText(platform));
      },
    );
    return () => {
      current = false;
    };
  }, [initial]);

  return displayed;
}
