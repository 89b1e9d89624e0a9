import { grabVideoFrame } from "./grabVideoFrame";

/** A stand-in video that loads and seeks when told to, as a browser's would. */
class FakeVideo extends EventTarget {
  muted = false;
  playsInline = false;
  preload = "";
  readyState = 0;
  duration = Number.NaN;
  videoWidth = 0;
  videoHeight = 0;
  seekedTo: number | null = null;
  src = "";
  set currentTime(value: number) {
    this.seekedTo = value;
    queueMicrotask(() => this.dispatchEvent(new Event("seeked")));
  }
  removeAttribute() {}
  load() {}
}

function fakeCanvas(encodeFails = false) {
  const drawImage = vi.fn();
  const toBlob = vi.fn((done: (blob: Blob | null) => void) => done(encodeFails ? null : new Blob(["jpeg"])));
  return { width: 0, height: 0, getContext: () => ({ drawImage }), toBlob, drawImage };
}

describe("grabVideoFrame", () => {
  let video: FakeVideo;
  let canvas: ReturnType<typeof fakeCanvas>;
  const originalCreate = document.createElement.bind(document);
  const originalCreateUrl = URL.createObjectURL;

  function prepare({ encodeFails = false } = {}) {
    video = new FakeVideo();
    canvas = fakeCanvas(encodeFails);
    vi.spyOn(document, "createElement").mockImplementation(((tag: string) => {
      if (tag === "video") return video;
      if (tag === "canvas") return canvas;
      return originalCreate(tag);
    }) as typeof document.createElement);
    URL.createObjectURL = () => "blob:still";
  }

  afterEach(() => {
    vi.restoreAllMocks();
    URL.createObjectURL = originalCreateUrl;
  });

  function load(facts: Partial<FakeVideo>) {
    Object.assign(video, { readyState: 2, ...facts });
    video.dispatchEvent(new Event("loadeddata"));
  }

  it("loads muted and inline, seeks just past the start and encodes a JPEG at the video's size", async () => {
    prepare();
    const still = grabVideoFrame("blob:clip");
    expect(video).toMatchObject({ muted: true, playsInline: true, preload: "auto", src: "blob:clip" });
    load({ duration: 8, videoWidth: 1280, videoHeight: 720 });
    expect(await still).toBe("blob:still");
    expect(video.seekedTo).toBe(0.12);
    expect(canvas).toMatchObject({ width: 1280, height: 720 });
    expect(canvas.drawImage).toHaveBeenCalledWith(video, 0, 0, 1280, 720);
    expect(canvas.toBlob).toHaveBeenCalledWith(expect.any(Function), "image/jpeg", 0.82);
  });

  it("draws at 320 × 180 when the video does not tell its size", async () => {
    prepare();
    const still = grabVideoFrame("blob:clip");
    load({ duration: 0.1 });
    await still;
    expect(video.seekedTo).toBeCloseTo(0.05, 9);
    expect(canvas).toMatchObject({ width: 320, height: 180 });
  });

  it.each([
    ["the video fails to load", () => video.dispatchEvent(new Event("error")), false],
    ["the frame cannot be encoded", () => load({ duration: 5 }), true],
  ])("gives no still when %s", async (_case, happen, encodeFails) => {
    prepare({ encodeFails });
    const still = grabVideoFrame("blob:clip");
    happen();
    expect(await still).toBeNull();
  });
});
