// The host's native capture targets (monitors and windows) and the frames it
// streams from one of them.
import { invokeHost, isInShell } from "../../platform/host";
import type { CaptureTarget } from "../preferences/preferences";

export type CaptureSource = {
  /** "display:N" or "window:N"; passed back to start the native capture. */
  id: string;
  name: string;
  kind: "display" | "window";
  /** A data address of a small picture; absent: the page shows a monitor icon. */
  thumbnail: string | null;
};

/** One "mirelo://capture-frame" payload. */
export type CaptureFrame = {
  jpeg_base64: string;
  /** The captured source's size before the host scaled the JPEG down. */
  width: number;
  height: number;
};

export const CAPTURE_FRAME_EVENT = "mirelo://capture-frame";

/** In the host's order; outside the host there is nothing to list. */
export async function listCaptureSources(kind: CaptureTarget): Promise<CaptureSource[]> {
  if (!isInShell()) return [];
  return invokeHost<CaptureSource[]>("list_capture_sources", { kind });
}
