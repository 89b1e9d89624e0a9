import { useEffect, useRef, useState } from "react";
import type { CaptureTarget } from "../preferences/preferences";
import {
  listingFailed,
  listingSucceeded,
  targetsHint,
  type CaptureTargetTile,
  type ListingOutcome,
} from "./captureTargetListing";

type CaptureTargetsInput = {
  captureTarget: CaptureTarget;
  webcamOnly: boolean;
  selectedId: string;
  onSelect: (id: string) => void;
  listSources: (kind: CaptureTarget) => Promise<CaptureTargetTile[]>;
};

export type CaptureTargets = {
  targets: CaptureTargetTile[];
  /** The line above the tiles, or none. */
  hint: string | null;
};

/**
 * Lists the host's capture targets again whenever the target kind changes or
 * the mode enters or leaves webcam-only. Only the newest listing may touch the
 * page: a slow answer for "screen" must not overwrite the "window" tiles that
 * replaced it, nor reach a page that is gone.
 */
export function useCaptureTargets({
  captureTarget,
  webcamOnly,
  selectedId,
  onSelect,
  listSources,
}: CaptureTargetsInput): CaptureTargets {
  const [targets, setTargets] = useState<CaptureTargetTile[]>([]);
  const [hint, setHint] = useState<string | null>(null);
  const [listing, setListing] = useState(false);

  // The answer is judged against the selection at the time it arrives.
  const latest = useRef({ selectedId, onSelect, listSources });
  latest.current = { selectedId, onSelect, listSources };

  useEffect(() => {
    if (webcamOnly) {
      setTargets([]);
      setHint(null);
      setListing(false);
      return;
    }
    let current = true;
    setListing(true);
    setHint(null);

    const apply = (outcome: ListingOutcome) => {
      if (!current) return;
      setTargets(outcome.targets);
      setHint(outcome.hint);
      if (outcome.selection !== undefined && outcome.selection !== latest.current.selectedId) {
        latest.current.onSelect(outcome.selection);
      }
    };

    latest.current
      .listSources(captureTarget)
      .then(
        (found) => apply(listingSucceeded(found, latest.current.selectedId)),
        (reason: unknown) => {
          console.error("Could not list capture targets:", reason);
          apply(listingFailed());
        },
      )
      .finally(() => {
        if (current) setListing(false);
      });
    return () => {
      current = false;
    };
  }, [captureTarget, webcamOnly]);

  return { targets, hint: targetsHint(listing, hint) };
}
