import type { RecordingErrorCode } from "../recordingErrors";

/** A failure that already knows which of the recorder's error codes it is. */
export class RecorderFailure extends Error {
  readonly code: RecordingErrorCode;

  constructor(code: RecordingErrorCode, detail?: string) {
    super(detail ? `${code}: ${detail}` : code);
    this.name = "RecorderFailure";
    this.code = code;
  }
}

/** The name of a DOMException-like failure ("NotAllowedError", ...), else empty. */
export function failureName(reason: unknown): string {
  if (typeof reason === "object" && reason !== null && "name" in reason) {
    const name = (reason as { name: unknown }).name;
    return typeof name === "string" ? name : "";
  }
  return "";
}
