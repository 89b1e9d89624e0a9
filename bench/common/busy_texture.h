#pragma once
// The busy-screen painter's picture: desktop-like content (a page of text,
// gradients, a photo with grain, window chrome) on a texture twice the
// screen's width, which scrolls sideways to keep every frame changing.
// Shared by the X painter of the capture benchmark and the export
// benchmark's generated recording.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kavio::bench {

inline std::uint32_t nextRandom(std::uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

inline std::vector<std::uint32_t> makeTexture(int width, int height) {
  std::vector<std::uint32_t> pixels(std::size_t(width) * height);
  std::uint32_t seed = 12345;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int tileX = x / 480, tileY = y / 270;
      std::uint32_t r, g, b;
      switch ((tileX * 7 + tileY * 3) % 4) {
        case 0: {  // a page of text: light background, dark strokes on lines
          const bool onLine = (y % 18) >= 4 && (y % 18) < 14;
          const bool ink = onLine && (nextRandom(seed) % 100) < 35 && ((x / 7) % 9) != 0;
          r = g = b = ink ? 40 : 245;
          break;
        }
        case 1:  // a gradient panel
          r = (x * 255 / width);
          g = (y * 255 / height);
          b = 160;
          break;
        case 2: {  // a photo: smooth waves plus grain
          const double wave = std::sin(x * 0.021) * std::cos(y * 0.017);
          const int grain = int(nextRandom(seed) % 24) - 12;
          r = std::uint32_t(std::clamp(128 + int(90 * wave) + grain, 0, 255));
          g = std::uint32_t(std::clamp(110 + int(60 * wave) + grain, 0, 255));
          b = std::uint32_t(std::clamp(90 - int(50 * wave) + grain, 0, 255));
          break;
        }
        default:  // window chrome: flat areas with borders and buttons
          r = g = b = ((x % 480) < 2 || (y % 270) < 2 || ((y % 270) < 28 && (x % 60) < 40)) ? 90 : 225;
      }
      pixels[std::size_t(y) * width + x] = (r << 16) | (g << 8) | b;
    }
  return pixels;
}

// Pixels the picture scrolls per frame, at 30 frames a second.
inline constexpr int kScrollPerFrame = 7;

}  // namespace kavio::bench
