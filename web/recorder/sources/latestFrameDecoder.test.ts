import { describe, expect, it, vi } from "vitest";
import { createLatestFrameDecoder, type DecodedFrame } from "./latestFrameDecoder";

const frame = (name: string) => ({ jpeg_base64: name, width: 4, height: 2 });

/** A decoder whose decodes the test finishes by hand, in order. */
function manualDecode() {
  const started: string[] = [];
  const finishers: Array<(outcome: "ok" | "fail") => void> = [];
  const closed: string[] = [];
  const decode = (jpegBase64: string) =>
    new Promise<ImageBitmap>((resolve, reject) => {
      started.push(jpegBase64);
      finishers.push((outcome) =>
        outcome === "ok"
          ? resolve({ name: jpegBase64, close: () => closed.push(jpegBase64) } as unknown as ImageBitmap)
          : reject(new Error("corrupt")),
      );
    });
  const finishNext = async (outcome: "ok" | "fail" = "ok") => {
    finishers.shift()?.(outcome);
    await Promise.resolve();
    await Promise.resolve();
  };
  return { decode, started, closed, finishNext };
}

const drawnNames = (drawn: DecodedFrame[]) => drawn.map((d) => (d.image as unknown as { name: string }).name);

describe("createLatestFrameDecoder", () => {
  it("never abandons a decode and decodes only the newest of the frames that arrived meanwhile", async () => {
    const manual = manualDecode();
    const drawn: DecodedFrame[] = [];
    const decoder = createLatestFrameDecoder((decoded) => drawn.push(decoded), manual.decode);
    decoder.push(frame("a"));
    decoder.push(frame("b"));
    decoder.push(frame("c"));
    expect(manual.started).toEqual(["a"]);
    await manual.finishNext();
    expect(manual.started).toEqual(["a", "c"]);
    await manual.finishNext();
    expect(drawnNames(drawn)).toEqual(["a", "c"]);
    expect(manual.closed).toEqual(["a", "c"]);
    expect(drawn[0]).toMatchObject({ width: 4, height: 2 });
  });

  it("goes on after a frame that cannot be decoded", async () => {
    const manual = manualDecode();
    const drawn: DecodedFrame[] = [];
    const error = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const decoder = createLatestFrameDecoder((decoded) => drawn.push(decoded), manual.decode);
    decoder.push(frame("bad"));
    decoder.push(frame("good"));
    await manual.finishNext("fail");
    await manual.finishNext();
    expect(drawnNames(drawn)).toEqual(["good"]);
    expect(error).toHaveBeenCalledTimes(1);
    error.mockRestore();
  });

  it("draws nothing after stop and releases the picture decoded meanwhile", async () => {
    const manual = manualDecode();
    const drawn: DecodedFrame[] = [];
    const decoder = createLatestFrameDecoder((decoded) => drawn.push(decoded), manual.decode);
    decoder.push(frame("a"));
    decoder.push(frame("b"));
    decoder.stop();
    await manual.finishNext();
    decoder.push(frame("c"));
    expect(drawn).toEqual([]);
    expect(manual.closed).toEqual(["a"]);
    expect(manual.started).toEqual(["a"]);
  });
});
