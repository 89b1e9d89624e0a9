// Reads a recording's sound into waveform peaks. The browser pieces are passed
// in, so the failure paths can be exercised without real audio.
import { loadUrlBytes } from "../../../platform/loadUrlBytes";
import { reducePeaks } from "./waveformPeaks";

export interface PeakDecoder {
  readonly load: (source: string | Blob) => Promise<ArrayBuffer>;
  /** A fresh audio context per decode; it is closed as soon as the decode settles. */
  readonly createContext: () => Pick<BaseAudioContext, "decodeAudioData"> & { close(): Promise<void> };
}

export const browserPeakDecoder: PeakDecoder = {
  load: (source) => (typeof source === "string" ? loadUrlBytes(source) : source.arrayBuffer()),
  createContext: () => new AudioContext(),
};

/** Peaks of the first audio channel, or null when there is no sound to read. */
export async function decodePeaks(
  source: string | Blob,
  decoder: PeakDecoder = browserPeakDecoder,
): Promise<number[] | null> {
  try {
    const bytes = await decoder.load(source);
    const context = decoder.createContext();
    let audio: AudioBuffer;
    try {
      audio = await context.decodeAudioData(bytes);
    } finally {
      // An open context holds an audio device; nothing else needs it.
      void context.close().catch(() => undefined);
    }
    if (audio.numberOfChannels === 0 || audio.length === 0) return null;
    return reducePeaks(audio.getChannelData(0));
  } catch {
    return null;
  }
}
