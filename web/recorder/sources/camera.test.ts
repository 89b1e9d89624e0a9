import { describe, expect, it } from "vitest";
import { domError, FakeTrack, FakeMediaStream, makeMediaDevices } from "../testing/fakeMedia";
import { acquireCameraStream, isInfraredCameraLabel, pickCameraDevice } from "./camera";

const videoInput = (deviceId: string, label: string) => ({ kind: "videoinput" as const, deviceId, label });

describe("pickCameraDevice", () => {
  it.each([
    [[videoInput("ir", "Integrated IR Camera"), videoInput("usb", "USB Webcam")], "usb"],
    [[videoInput("hello", "Windows Hello Face")], "hello"],
    [[videoInput("a", ""), videoInput("b", "")], "a"],
    [[{ kind: "audioinput" as const, deviceId: "mic", label: "Mic" }], undefined],
    [[], undefined],
  ])("from %j picks %s", async (devices, expected) => {
    const { mediaDevices } = makeMediaDevices({ devices });
    expect((await pickCameraDevice(mediaDevices))?.deviceId).toBe(expected);
  });

  it("chooses none when the listing fails", async () => {
    const { mediaDevices } = makeMediaDevices();
    (mediaDevices.enumerateDevices as unknown as { mockRejectedValue(e: Error): void }).mockRejectedValue(
      new Error("no listing"),
    );
    expect(await pickCameraDevice(mediaDevices)).toBeUndefined();
  });

  it.each([
    ["Infrared Sensor", true],
    ["HP IR Camera", true],
    ["Logi IR webcam", true],
    ["Windows Hello", true],
    ["Irwin's camera", false],
    ["FaceTime HD", false],
  ])("%s counts as infrared: %s", (label, expected) => {
    expect(isInfraredCameraLabel(label)).toBe(expected);
  });
});

describe("acquireCameraStream", () => {
  it("tries all four steps on a busy chosen device, then the four again without a device", async () => {
    const busy = domError("NotReadableError");
    const { mediaDevices, calls } = makeMediaDevices({
      devices: [videoInput("usb", "USB Webcam")],
      camera: [busy, busy, busy, busy, busy, busy, busy, busy],
    });
    await expect(acquireCameraStream("1080p", mediaDevices)).rejects.toBe(busy);
    const videos = calls.camera.map((constraints) => constraints.video as MediaTrackConstraints);
    expect(videos).toHaveLength(8);
    expect(videos.slice(0, 4).every((video) => (video.deviceId as ConstrainDOMStringParameters).exact === "usb")).toBe(
      true,
    );
    expect(videos.slice(4).every((video) => video.facingMode === "user")).toBe(true);
    expect(videos[0]).toMatchObject({
      width: { ideal: 1920 },
      height: { ideal: 1080 },
      aspectRatio: { ideal: 16 / 9 },
    });
    expect(videos[2]).toMatchObject({ width: { ideal: 1280 }, height: { ideal: 720 }, frameRate: { ideal: 30 } });
    expect(videos[3]).toEqual({ deviceId: { exact: "usb" } });
    expect(calls.camera.every((constraints) => constraints.audio === false)).toBe(true);
  });

  it("stops at once when permission is denied", async () => {
    const denied = domError("NotAllowedError");
    const { mediaDevices, calls } = makeMediaDevices({ devices: [videoInput("usb", "USB")], camera: [denied] });
    await expect(acquireCameraStream("720p", mediaDevices)).rejects.toBe(denied);
    expect(calls.camera).toHaveLength(1);
  });

  it("asks an opened camera for the preset's size when it opened smaller, and hints detail", async () => {
    const track = new FakeTrack("video", {
      settings: { width: 640, height: 480 },
      capabilities: { width: { max: 1280 }, height: { max: 960 } },
    });
    const { mediaDevices } = makeMediaDevices({ camera: [new FakeMediaStream([track]) as unknown as MediaStream] });
    await acquireCameraStream("1080p", mediaDevices);
    expect(track.applied).toEqual([
      { width: { ideal: 1280 }, height: { ideal: 960 }, frameRate: { ideal: 30, max: 60 } },
    ]);
    expect(track.contentHint).toBe("detail");
  });

  it("leaves a camera alone that already runs at the target size", async () => {
    const track = new FakeTrack("video", {
      settings: { width: 1280, height: 720 },
      capabilities: { width: { max: 1280 }, height: { max: 720 } },
    });
    const { mediaDevices } = makeMediaDevices({ camera: [new FakeMediaStream([track]) as unknown as MediaStream] });
    await acquireCameraStream("720p", mediaDevices);
    expect(track.applied).toEqual([]);
    expect(track.contentHint).toBe("detail");
  });
});
