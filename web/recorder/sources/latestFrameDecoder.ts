// Decodes the host's JPEG frames one at a time, always the newest: a frame
// that arrives while another is decoding replaces any frame still waiting, and
// a decode in progress is never abandoned (abandoning it on every arrival
// starves the canvas when decoding takes longer than the frame period).
import type { CaptureFrame } from "./captureSources";

export type DecodedFrame = { image: ImageBitmap; width: number; height: number };
export type DecodeJpeg = (jpegBase64: string) => Promise<ImageBitmap>;

// Measured in the app's webview: atob into a Blob and createImageBitmap keeps
// about 28 frames per second at 1080p, where an Image fed data URLs keeps 14.
export function decodeJpegBase64(jpegBase64: string): Promise<ImageBitmap> {
  const binary = atob(jpegBase64);
  const bytes = new Uint8Array(binary.length);
  for (let index = 0; index < binary.length; index += 1) bytes[index] = binary.charCodeAt(index);
  return createImageBitmap(new Blob([bytes], { type: "image/jpeg" }));
}

export type LatestFrameDecoder = {
  push(frame: CaptureFrame): void;
  /** No draw happens after this; a decode in flight is dropped when it ends. */
  stop(): void;
};

export function createLatestFrameDecoder(
  draw: (frame: DecodedFrame) => void,
  decode: DecodeJpeg = decodeJpegBase64,
): LatestFrameDecoder {
  let waiting: CaptureFrame | null = null;
  let decoding = false;
  let stopped = false;

  const decodeNext = async () => {
    if (decoding || stopped || !waiting) return;
    const frame = waiting;
    waiting = null;
    decoding = true;
    try {
      const image = await decode(frame.jpeg_base64);
      if (stopped) image.close();
      else {
        draw({ image, width: frame.width, height: frame.height });
        image.close();
      }
    } catch (error) {
      // One damaged frame must not stop the stream; the next one replaces it.
      console.error("native capture frame could not be decoded", error);
    }
    decoding = false;
    void decodeNext();
  };

  return {
    push(frame) {
      if (stopped) return;
      waiting = frame;
      void decodeNext();
    },
    stop() {
      stopped = true;
      waiting = null;
    },
  };
}
