import { DEFAULT_TRANSFORM } from "../model/defaults";
import type { AspectRatio } from "../model/types";
import { resolvePreset } from "./exportPresets";

describe("resolvePreset", () => {
  it.each<[string, AspectRatio, number, number, number, boolean, AspectRatio]>([
    ["1080p", "16:9", 1920, 1080, 8_000_000, false, "16:9"],
    ["1080p", "9:16", 1080, 1920, 8_000_000, false, "9:16"],
    ["1080p", "1:1", 1920, 1920, 8_000_000, false, "1:1"],
    ["720p", "16:9", 1280, 720, 4_000_000, false, "16:9"],
    ["720p", "9:16", 720, 1280, 4_000_000, true, "9:16"],
    ["720p", "1:1", 720, 720, 4_000_000, true, "1:1"],
    ["vertical", "16:9", 1080, 1920, 6_000_000, true, "9:16"],
    ["social", "1:1", 1080, 1920, 6_000_000, true, "9:16"],
    ["4k", "9:16", 1080, 1920, 8_000_000, false, "9:16"],
  ])(
    "%s of a %s project: %i × %i at %i bit/s, canvas forced %s, aspect %s",
    (key, aspect, width, height, bitrate, forced, usedAspect) => {
      const resolved = resolvePreset(key, { ...DEFAULT_TRANSFORM, aspectRatio: aspect, scale: 120 });
      expect(resolved).toMatchObject({ width, height, videoBitsPerSecond: bitrate, forceCanvas: forced });
      expect(resolved.transform.aspectRatio).toBe(usedAspect);
      expect(resolved.transform.scale).toBe(120);
    },
  );
});
