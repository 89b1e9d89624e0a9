// The control pill window: the recording's state, its time and its buttons in
// a dark strip that floats over the screen being recorded.
import { useEffect, useState } from "react";
import { sendAction } from "../../recorder/protocol/events";
import type { RecordingActionName } from "../../recorder/protocol/types";
import { useRecordingStatus } from "../../recorder/protocol/useRecordingStatus";
import { PillButtons } from "./PillButtons";
import { PillDragBar } from "./PillDragBar";
import { PillStatus } from "./PillStatus";
import { pillView } from "./pillView";
import "./control-pill.css";

export function ControlPillPage() {
  const { status, requestFailed } = useRecordingStatus();
  const [notice, setNotice] = useState(false);

  useEffect(() => {
    if (requestFailed) setNotice(true);
  }, [requestFailed]);

  // The pill changes nothing itself: the pressed state shows with the next status.
  const send = (action: RecordingActionName) => {
    setNotice(false);
    sendAction(action).catch((error: unknown) => {
      console.error("Could not send the recording action", error);
      setNotice(true);
    });
  };

  const view = pillView(status);
  return (
    <div className="control-pill-page" data-theme="dark">
      <section className="control-pill" aria-label="Recording controls">
        <PillDragBar />
        <div className="control-pill-row">
          <PillStatus view={view} elapsed={status?.elapsed ?? ""} />
          <PillButtons view={view} onAction={send} />
        </div>
        {notice && (
          <p className="control-pill-notice" role="alert">
            Open Kavio to control the recording.
          </p>
        )}
      </section>
    </div>
  );
}
