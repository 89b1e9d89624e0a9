import { useEffect, useState } from "react";
import { errorText, invokeHost, isInShell } from "./host";
import { hostListRecordings, type SavedRecording } from "./recordings";

export type SpineRecordings =
  | { status: "browser" }
  | { status: "loading" }
  | { status: "loaded"; folder: string; recordings: SavedRecording[] }
  | { status: "failed"; error: string };

/** The recordings of the default save folder, read once when the page opens. */
export function useSpineRecordings(): SpineRecordings {
  const [state, setState] = useState<SpineRecordings>(() =>
    isInShell() ? { status: "loading" } : { status: "browser" },
  );

  useEffect(() => {
    if (!isInShell()) return;
    let current = true;
    const load = async () => {
      const folder = await invokeHost<string>("get_default_save_folder");
      return { folder, recordings: await hostListRecordings(folder) };
    };
    load().then(
      ({ folder, recordings }) => {
        if (current) setState({ status: "loaded", folder, recordings });
      },
      (reason: unknown) => {
        if (current) setState({ status: "failed", error: errorText(reason) });
      },
    );
    return () => {
      current = false;
    };
  }, []);

  return state;
}
