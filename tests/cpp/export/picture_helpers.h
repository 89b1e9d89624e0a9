#pragma once
// Pictures for the composition tests: flat YUV frames, PNG bytes, and the
// RGB colour of an output pixel as a player shows it.
#include <cstdint>
#include <vector>

#include "codec/av_handles.h"
#include "codec/image_decoder.h"
#include "codec/media_reader.h"
#include "export/export_request.h"

namespace kavio::exporter::testing {

// A BT.709 limited-range YUV 4:2:0 frame whose left half is `left` and right half `right`.
codec::FrameHandle twoColourFrame(int width, int height, Rgb left, Rgb right);

std::vector<std::uint8_t> encodePng(const codec::RgbaImage& image);

// A width x height picture of one colour with alpha.
codec::RgbaImage flatImage(int width, int height, Rgb colour, std::uint8_t alpha);

codec::testing::RgbPixel rgbAt(const AVFrame& frame, int x, int y);

bool near(const codec::testing::RgbPixel& got, Rgb expected, int tolerance);

}  // namespace kavio::exporter::testing
