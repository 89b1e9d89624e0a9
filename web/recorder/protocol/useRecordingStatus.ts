// The floating windows' view of the recording: the latest status the main
// window sent, or none before the first one arrives.
import { useEffect, useState } from "react";
import { subscribeStatus } from "./events";
import type { RecordingStatus } from "./types";

export type StatusSubscription = {
  status: RecordingStatus | null;
  /** The status request could not be sent: the main window may never answer. */
  requestFailed: boolean;
};

export function useRecordingStatus(): StatusSubscription {
  const [status, setStatus] = useState<RecordingStatus | null>(null);
  const [requestFailed, setRequestFailed] = useState(false);

  useEffect(() => {
    let gone = false;
    let unsubscribe: (() => void) | null = null;
    subscribeStatus((next) => {
      if (!gone) setStatus(next);
    }).then(
      (cancel) => {
        // The page went away while the request was on its way.
        if (gone) cancel();
        else unsubscribe = cancel;
      },
      (error: unknown) => {
        console.error("Could not ask for the recording status", error);
        if (!gone) setRequestFailed(true);
      },
    );
    return () => {
      gone = true;
      unsubscribe?.();
    };
  }, []);

  return { status, requestFailed };
}
