import { describe, expect, it } from "vitest";
import {
  cameraOptions,
  currentDeviceId,
  microphoneChoice,
  microphoneOptions,
  microphoneValue,
  MICROPHONE_OFF,
} from "./deviceOptions";
import { levelFromSamples } from "./microphoneLevel";

const microphones = [
  { deviceId: "default", label: "Default - USB Mic" },
  { deviceId: "communications", label: "Communications - USB Mic" },
  { deviceId: "usb", label: "USB Mic" },
  { deviceId: "builtin", label: "" },
];

describe("device choices", () => {
  it("offers off, the system default and each real microphone, unnamed ones numbered", () => {
    expect(microphoneOptions(microphones, "").map((option) => option.label)).toEqual([
      "Off",
      "System default",
      "USB Mic",
      "Microphone 2",
    ]);
  });

  it("keeps an unplugged choice visible instead of dropping it silently", () => {
    expect(microphoneOptions([], "gone").at(-1)).toEqual({ value: "gone", label: "Microphone not connected" });
    expect(cameraOptions([], "gone").at(-1)).toEqual({ value: "gone", label: "Camera not connected" });
  });

  it("never offers an infrared face-login sensor as a camera", () => {
    const cameras = [
      { deviceId: "ir", label: "Integrated IR Camera" },
      { deviceId: "usb", label: "USB Webcam" },
    ];
    expect(cameraOptions(cameras, "").map((option) => option.value)).toEqual(["", "usb"]);
  });

  it.each([
    [false, "usb", MICROPHONE_OFF],
    [true, "usb", "usb"],
    [true, "", ""],
  ])("microphone %s with choice %j shows %j", (mic, chosen, value) => {
    expect(microphoneValue(mic, chosen)).toBe(value);
  });

  it.each([
    [MICROPHONE_OFF, { mic: false }],
    ["", { mic: true, microphoneDeviceId: "", microphoneDeviceLabel: "" }],
    ["usb", { mic: true, microphoneDeviceId: "usb", microphoneDeviceLabel: "USB Mic" }],
  ])("choosing %j stores %o, leaving the device alone when turned off", (value, fields) => {
    expect(microphoneChoice(value, microphones)).toEqual(fields);
  });

  it.each([
    ["listed under its id", "usb", "USB Mic", "usb"],
    ["listed under a new id after a restart", "old-id", "USB Mic", "usb"],
    ["not plugged in", "old-id", "Headset", "old-id"],
    ["the automatic choice", "", "", ""],
  ])("a remembered device %s is used as %j", (_case, id, label, current) => {
    expect(currentDeviceId(microphones, id, label)).toBe(current);
  });
});

describe("microphone level", () => {
  it.each([
    ["silence", new Float32Array(512), 0],
    ["a full-scale square wave", Float32Array.from({ length: 512 }, (_, i) => (i % 2 ? 1 : -1)), 1],
    ["a -30 dBFS square wave", Float32Array.from({ length: 512 }, (_, i) => (i % 2 ? 1 : -1) * 10 ** (-30 / 20)), 0.5],
    ["noise below the floor", new Float32Array(512).fill(1e-5), 0],
  ])("%s reads %s", (_case, samples, level) => {
    expect(levelFromSamples(samples)).toBeCloseTo(level, 5);
  });
});
