// Frame and thumbnail encoding: sizes, colours and the triangle filter.
#include "capture/jpeg_scale.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <limits>

#include "capture/base64.h"
#include "capture/frame_sink.h"

#include <nlohmann/json.hpp>
#include "fake_facility.h"

namespace kavio::capture {
namespace {

using testing::solidImage;

// `rgb` holds 3 bytes per pixel, row by row, and is left empty when decoding fails.
struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

// Reads the header for the size, then decompresses into tightly packed RGB; pitch 0 means rows of
// width * 3 bytes. A bad header leaves the size at 0 with no pixels, and a failed decompress
// clears `rgb`.
Decoded decode(const std::vector<std::uint8_t>& jpeg) {
  Decoded decoded;
  tjhandle handle = tjInitDecompress();
  int subsampling = 0;
  int colourspace = 0;
  if (tjDecompressHeader3(handle, jpeg.data(), jpeg.size(), &decoded.width, &decoded.height, &subsampling,
                          &colourspace) == 0) {
    decoded.rgb.resize(std::size_t(decoded.width) * decoded.height * 3);
    if (tjDecompress2(handle, jpeg.data(), jpeg.size(), decoded.rgb.data(), decoded.width, 0, decoded.height, TJPF_RGB,
                      0) != 0)
      decoded.rgb.clear();
  }
  tjDestroy(handle);
  return decoded;
}

// The expectations imply the height is height * newWidth / width computed in float and rounded
// half away from zero. A result of 0 becomes 1, and the result is clamped to the largest uint32: 1
// * 1920 / 1 would overflow it.
TEST(ScaledHeight, RoundsInSinglePrecisionAndNeverReachesZero) {
  struct Case {
    std::uint32_t width, height, newWidth, expected;
  };
  const Case cases[] = {
      {3840, 2160, 1920, 1080}, {2560, 1440, 1920, 1080},
      {1921, 1081, 1920, 1080}, {3840, 3, 1920, 2},  // 1.5: halves round away from zero
      {3840, 5, 1920, 3},                            // 2.5 as well, not to the even 2
      {5120, 1, 1920, 1},                            // 0.375 rounds to 0, then becomes 1
      {4294967295u, 1, 1, 1},   {1, 4294967295u, 1920, std::numeric_limits<std::uint32_t>::max()},  // clamped
  };
  for (const Case& c : cases)
    EXPECT_EQ(scaledHeight(c.width, c.height, c.newWidth), c.expected) << c.width << "x" << c.height;
}

// Only the width is capped. From these cases the cap is 1920: 3840x2160 becomes 1920x1080, while
// the tall 1000x3000 image and anything already 1920 wide or less keep their size.
TEST(EncodeScaledJpeg, BoundsTheWidthOnly) {
  struct Case {
    std::uint32_t width, height;
    int expectedWidth, expectedHeight;
  };
  const Case cases[] = {
      {3840, 2160, 1920, 1080}, {1000, 3000, 1000, 3000}, {5120, 1, 1920, 1}, {1920, 1080, 1920, 1080}, {1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    const RgbaImage image = solidImage(c.width, c.height, 10, 120, 240);
    auto jpeg = encodeScaledJpeg(image.view(), kFrameQuality, kFrameMaxWidth);
    ASSERT_TRUE(jpeg) << jpeg.error();
    const Decoded decoded = decode(*jpeg);
    EXPECT_EQ(decoded.width, c.expectedWidth) << c.width << "x" << c.height;
    EXPECT_EQ(decoded.height, c.expectedHeight) << c.width << "x" << c.height;
  }
}

TEST(EncodeScaledJpeg, KeepsColoursInEitherChannelOrderAndIgnoresAlpha) {
  for (const ChannelOrder order : {ChannelOrder::rgba, ChannelOrder::bgra}) {
    // 2000 pixels wide, so the image is scaled as well as encoded. solidImage sets alpha to 0.
    const RgbaImage image = solidImage(2000, 100, 220, 40, 20, order);  // scaled and encoded
    auto jpeg = encodeScaledJpeg(image.view(), kFrameQuality, kFrameMaxWidth);
    ASSERT_TRUE(jpeg) << jpeg.error();
    const Decoded decoded = decode(*jpeg);
    ASSERT_FALSE(decoded.rgb.empty());
    // Byte offset of the centre pixel's red value, away from the block edges where JPEG error is
    // largest; the ±6 tolerance allows for lossy coding.
    const std::size_t centre = (std::size_t(decoded.height / 2) * decoded.width + decoded.width / 2) * 3;
    EXPECT_NEAR(decoded.rgb[centre], 220, 6);
    EXPECT_NEAR(decoded.rgb[centre + 1], 40, 6);
    EXPECT_NEAR(decoded.rgb[centre + 2], 20, 6);
  }
}

TEST(EncodeScaledJpeg, ReportsTheEncodersErrors) {
  // A default image with no pixels must give an error with text, not an empty JPEG.
  const RgbaImage empty;
  auto nothing = encodeScaledJpeg(empty.view(), kFrameQuality, kFrameMaxWidth);
  ASSERT_FALSE(nothing);
  EXPECT_FALSE(nothing.error().empty());
  // 70000 rows exceeds the limit, and the error must name 65500 so the cause is visible.
  const RgbaImage tooTall = solidImage(1, 70000, 1, 2, 3);  // beyond JPEG's 65500-pixel limit
  auto refused = encodeScaledJpeg(tooTall.view(), kFrameQuality, kFrameMaxWidth);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().find("65500"), std::string::npos) << refused.error();
}

TEST(ThumbnailDataUrl, IsASmallJpegOrNothing) {
  const RgbaImage screen = solidImage(1280, 800, 0, 0, 0);
  auto url = thumbnailDataUrl(screen.view());
  ASSERT_TRUE(url);
  const std::string prefix = "data:image/jpeg;base64,";
  ASSERT_TRUE(url->starts_with(prefix));
  const RgbaImage empty;
  // An image with no pixels gives no thumbnail at all.
  EXPECT_FALSE(thumbnailDataUrl(empty.view()));
}

// Weights are 14-bit fixed point, so 1 << 14 = 16384 stands for 1.0. Output o uses weights[o *
// taps + k] over inputs start[o] to start[o] + taps - 1. That window must stay inside the input,
// and its weights must be non-negative and sum exactly to 16384.
TEST(TriangleFilter, WeightsCoverEveryInputAndSumToOne) {
  const std::pair<std::uint32_t, std::uint32_t> sizes[] = {{3840, 1920}, {2560, 1920}, {1921, 1920},
                                                           {1280, 240},  {5, 1},       {7, 7}};
  for (const auto& [in, out] : sizes) {
    const AxisFilter filter = makeTriangleFilter(in, out);
    for (std::uint32_t o = 0; o < out; ++o) {
      int sum = 0;
      for (std::uint32_t k = 0; k < filter.taps; ++k) {
        EXPECT_GE(filter.weights[o * filter.taps + k], 0);
        sum += filter.weights[o * filter.taps + k];
      }
      EXPECT_EQ(sum, 1 << 14) << in << "->" << out << " at " << o;
      EXPECT_LE(filter.start[o] + filter.taps, in);
    }
  }
  // Halving: each output blends four inputs 1:3:3:1, centred between two.
  const AxisFilter half = makeTriangleFilter(3840, 1920);
  ASSERT_EQ(half.taps, 4u);
  // Output 10 is centred at input 2 * 10 + 0.5 = 20.5, so its four taps start at 19. The weights
  // 2048, 6144, 6144, 2048 are 1/8, 3/8, 3/8, 1/8 of 16384.
  EXPECT_EQ(half.start[10], 19u);
  EXPECT_EQ(std::vector<std::int16_t>(half.weights.begin() + 40, half.weights.begin() + 44),
            (std::vector<std::int16_t>{2048, 6144, 6144, 2048}));
  const AxisFilter same = makeTriangleFilter(7, 7);
  EXPECT_EQ(same.taps, 1u) << "an unchanged size copies pixels";
}

TEST(TriangleScaler, AveragesFineDetailAndKeepsRamps) {
  // Alternating black and white columns must become grey, not a moiré of
  // whole columns as a nearest-pixel scaler would give.
  RgbaImage stripes{3840, 4, ChannelOrder::rgba, std::vector<std::uint8_t>(3840 * 4 * 4)};
  // Each pixel has all four bytes at 0 or 255, alternating with the pixel index, so halving should
  // average neighbours to about 127.5.
  for (std::size_t i = 0; i < stripes.pixels.size(); ++i) stripes.pixels[i] = ((i / 4) % 2) ? 255 : 0;
  RgbaImage out;
  TriangleScaler scaler;
  scaler.resize(stripes.view(), 1920, 2, out);
  // The first and last outputs are left out because their filter window meets the image border.
  for (std::uint32_t x = 1; x + 1 < 1920; ++x) EXPECT_NEAR(out.pixels[x * 4], 128, 1) << x;

  // A horizontal ramp stays a ramp: output x samples the input at 2x + 0.5.
  RgbaImage ramp{512, 2, ChannelOrder::bgra, std::vector<std::uint8_t>(512 * 2 * 4)};
  // Every byte of pixel x holds x / 2, rounded down, so the ramp rises by one every two pixels.
  for (std::size_t i = 0; i < ramp.pixels.size(); ++i) ramp.pixels[i] = static_cast<std::uint8_t>((i / 4) % 512 / 2);
  scaler.resize(ramp.view(), 256, 1, out);
  EXPECT_EQ(out.order, ChannelOrder::bgra);
  // Byte 1 of each pixel is checked. The two outputs at each end are skipped, where the window is
  // cut by the border. The output must keep the input's bgra order.
  for (std::uint32_t x = 2; x + 2 < 256; ++x) EXPECT_NEAR(out.pixels[x * 4 + 1], (2 * x + 0.5) / 2, 1) << x;
}

TEST(Base64, MatchesTheStandardVectors) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xfb\xff", "+/8="},
  };
  // The last vector covers the two high alphabet characters, '+' and '/'. base64Length must match
  // the padded length exactly, including the empty case.
  for (const auto& [plain, encoded] : cases) {
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size());
    EXPECT_EQ(base64(bytes), encoded) << plain;
    EXPECT_EQ(base64Length(plain.size()), encoded.size());
  }
}

TEST(CaptureFramePayload, HasTheEventsKeysInOrder) {
  const EncodedFrame frame{{1, 2, 3, 0xff}, 3840, 2160};
  // Compared as exact text, so key order jpeg_base64, width, height and the absence of spaces are
  // both fixed.
  EXPECT_EQ(captureFramePayload(frame), R"({"jpeg_base64":"AQID/w==","width":3840,"height":2160})");
  // An empty JPEG and the largest uint32 height must still produce JSON that parses back to the
  // same values.
  const auto parsed = nlohmann::json::parse(captureFramePayload(EncodedFrame{{}, 0, 4294967295u}));
  EXPECT_EQ(parsed.at("jpeg_base64"), "");
  EXPECT_EQ(parsed.at("height").get<std::uint32_t>(), 4294967295u);
}

}  // namespace
}  // namespace kavio::capture
