#pragma once
// Still pictures made with FFmpeg's encoders, as the page would send them.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace kavio::recording::testing {

// Encodes a width × height picture whose RGBA pixels `pixel` gives, with the
// encoder of that name in `format`; empty when this FFmpeg lacks the encoder.
std::vector<std::uint8_t> encodePicture(const char* encoderName, AVPixelFormat format, int width, int height,
                                        const std::function<std::array<std::uint8_t, 4>(int, int)>& pixel);

}  // namespace kavio::recording::testing
