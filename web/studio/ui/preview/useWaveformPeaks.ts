import { useEffect, useState } from "react";
import { decodePeaks, type PeakDecoder } from "./decodePeaks";

export interface WaveformPeaks {
  readonly peaks: number[] | null;
  readonly loading: boolean;
}

/**
 * The waveform peaks of the open recording, read from its URL (or its bytes
 * when it has no URL yet). Computed anew for each recording and never stored;
 * an answer for a recording that is no longer open is dropped.
 */
export function useWaveformPeaks(url: string | null, blob?: Blob | null, decoder?: PeakDecoder): WaveformPeaks {
  const source: string | Blob | null = url ? url : (blob ?? null);
  const [state, setState] = useState<WaveformPeaks & { readonly source: string | Blob | null }>({
    source: null,
    peaks: null,
    loading: false,
  });

  useEffect(() => {
    if (source === null) return;
    let open = true;
    setState({ source, peaks: null, loading: true });
    void decodePeaks(source, decoder).then((peaks) => {
      if (open) setState({ source, peaks, loading: false });
    });
    return () => {
      open = false;
    };
  }, [source, decoder]);

  // Until the effect for a new recording runs, the previous one's peaks must not show.
  if (state.source !== source) return { peaks: null, loading: source !== null };
  return { peaks: state.peaks, loading: state.loading };
}
