import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { FakeAudioContext, FakeMediaStream, FakeTrack } from "../testing/fakeMedia";
import { mixAudioTracks } from "./mixAudioTracks";

const AudioContextClass = FakeAudioContext as unknown as new () => AudioContext;
const audioTrack = () => new FakeTrack("audio") as unknown as MediaStreamTrack;

beforeEach(() => {
  FakeAudioContext.instances = [];
  vi.stubGlobal("MediaStream", FakeMediaStream);
});
afterEach(() => vi.unstubAllGlobals());

describe("mixAudioTracks", () => {
  it("passes a single source through untouched, without an audio graph", () => {
    const microphone = audioTrack();
    expect(mixAudioTracks([microphone], AudioContextClass).tracks).toEqual([microphone]);
    expect(mixAudioTracks([], AudioContextClass).tracks).toEqual([]);
    expect(FakeAudioContext.instances).toHaveLength(0);
  });

  it("mixes system audio and microphone into one track and releases the graph after", async () => {
    const systemAudio = audioTrack();
    const microphone = audioTrack();
    const mixed = mixAudioTracks([systemAudio, microphone], AudioContextClass);
    const [context] = FakeAudioContext.instances;
    expect(mixed.tracks).toEqual([context.mixedTrack]);
    expect(context.sources.map((source) => [source.track, source.connectedTo])).toEqual([
      [systemAudio, context.destination],
      [microphone, context.destination],
    ]);
    expect(context.resume).toHaveBeenCalled();

    mixed.dispose();
    expect(context.sources.every((source) => source.disconnected)).toBe(true);
    expect(context.mixedTrack.readyState).toBe("ended");
    expect(context.close).toHaveBeenCalled();
    expect((systemAudio as unknown as FakeTrack).readyState).toBe("live");
  });
});
