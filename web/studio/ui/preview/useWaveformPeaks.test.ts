import { renderHook, waitFor } from "@testing-library/react";
import { decodePeaks, type PeakDecoder } from "./decodePeaks";
import { useWaveformPeaks } from "./useWaveformPeaks";

function audioOf(channels: number[][]): AudioBuffer {
  return {
    numberOfChannels: channels.length,
    length: channels[0]?.length ?? 0,
    getChannelData: (index: number) => Float32Array.from(channels[index]),
  } as unknown as AudioBuffer;
}

/** A decoder whose answers the test holds; it records which sources were read and whether contexts were closed. */
function fakeDecoder(decode: (bytes: ArrayBuffer) => Promise<AudioBuffer>, load?: PeakDecoder["load"]) {
  const loaded: (string | Blob)[] = [];
  let closed = 0;
  const decoder: PeakDecoder = {
    load:
      load ??
      (async (source) => {
        loaded.push(source);
        return new ArrayBuffer(8);
      }),
    createContext: () => ({
      decodeAudioData: decode,
      close: async () => void (closed += 1),
    }),
  };
  return { decoder, loaded, closed: () => closed };
}

describe("decodePeaks", () => {
  it("reduces the first channel and closes the context", async () => {
    const fake = fakeDecoder(async () =>
      audioOf([
        [0.5, -0.75],
        [1, 1],
      ]),
    );
    const peaks = await decodePeaks("file:///take.webm", fake.decoder);
    expect(peaks?.slice(0, 3)).toEqual([0.5, 0.75, 0]);
    expect(fake.loaded).toEqual(["file:///take.webm"]);
    expect(fake.closed()).toBe(1);
  });

  it.each([
    [
      "the file cannot be read",
      fakeDecoder(
        async () => audioOf([[0.5]]),
        async () => Promise.reject(new TypeError("offline")),
      ),
    ],
    ["the audio cannot be decoded", fakeDecoder(async () => Promise.reject(new DOMException("bad", "EncodingError")))],
    ["the recording has no sound", fakeDecoder(async () => audioOf([]))],
  ])("gives no peaks when %s", async (_name, fake) => {
    expect(await decodePeaks("file:///take.webm", fake.decoder)).toBeNull();
  });

  it("closes the context even when decoding fails", async () => {
    const fake = fakeDecoder(async () => Promise.reject(new DOMException("bad", "EncodingError")));
    await decodePeaks("file:///take.webm", fake.decoder);
    expect(fake.closed()).toBe(1);
  });
});

describe("useWaveformPeaks", () => {
  it("is loading until the peaks arrive", async () => {
    let finish!: (audio: AudioBuffer) => void;
    const fake = fakeDecoder(() => new Promise((resolve) => (finish = resolve)));
    const { result } = renderHook(() => useWaveformPeaks("file:///take.webm", null, fake.decoder));
    expect(result.current).toEqual({ peaks: null, loading: true });
    await waitFor(() => expect(finish).toBeDefined());
    finish(audioOf([[0.25]]));
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect(result.current.peaks?.[0]).toBe(0.25);
  });

  it("ends loading without peaks for a recording without sound", async () => {
    const fake = fakeDecoder(async () => audioOf([]));
    const { result } = renderHook(() => useWaveformPeaks("file:///silent.webm", null, fake.decoder));
    await waitFor(() => expect(result.current).toEqual({ peaks: null, loading: false }));
  });

  it("reads the bytes when the recording has no URL", async () => {
    const fake = fakeDecoder(async () => audioOf([[0.1]]));
    const blob = new Blob(["bytes"]);
    const { result } = renderHook(() => useWaveformPeaks("", blob, fake.decoder));
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect(fake.loaded).toEqual([blob]);
  });

  it("drops the answer for a recording that is no longer open", async () => {
    const finishers = new Map<number, (audio: AudioBuffer) => void>();
    let calls = 0;
    const fake = fakeDecoder(() => new Promise((resolve) => void finishers.set(calls++, resolve)));
    const { result, rerender } = renderHook((url: string) => useWaveformPeaks(url, null, fake.decoder), {
      initialProps: "file:///first.webm",
    });
    await waitFor(() => expect(finishers.size).toBe(1));
    rerender("file:///second.webm");
    expect(result.current).toEqual({ peaks: null, loading: true });
    await waitFor(() => expect(finishers.size).toBe(2));

    finishers.get(0)!(audioOf([[0.9]]));
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(result.current).toEqual({ peaks: null, loading: true });

    finishers.get(1)!(audioOf([[0.375]]));
    await waitFor(() => expect(result.current.peaks?.[0]).toBe(0.375));
  });
});
