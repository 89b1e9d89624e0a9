// The page's overlays: pictures decoded to YUVA of the video's colours and
// blended into the frame at their place, their alpha and opacity respected.
#include <gtest/gtest.h>

#include <cstring>

#include "codec/image_decoder.h"
#include "encoded_pictures.h"
#include "recording/overlay_blend.h"
#include "recording/overlay_layers.h"

namespace kavio::recording {
namespace {

using codec::FrameHandle;
using testing::encodePicture;

// Opaque red on the left half, transparent on the right.
std::array<std::uint8_t, 4> halfRed(int x, int) {
  // In a 64-wide picture, columns 0 to 31 are opaque red and columns 32 onward are fully
  // transparent.
  return x < 32 ? std::array<std::uint8_t, 4>{255, 0, 0, 255} : std::array<std::uint8_t, 4>{0, 0, 0, 0};
}

// Reads one byte of a plane. For chroma planes, x and y are in the half-size chroma grid.
int sample(const AVFrame& frame, int plane, int x, int y) { return frame.data[plane][y * frame.linesize[plane] + x]; }

TEST(ImageDecoder, GivesTheVideosColoursWithTheAlphaOfThePicture) {
  struct Case {
    const char* name;
    const char* encoder;
    AVPixelFormat format;
    bool hasAlpha;
  };
  // WebP and PNG keep the transparent half. JPEG has no alpha, so its whole picture must come back
  // opaque.
  const std::vector<Case> cases = {
      {"WebP as the page's canvas makes it", "libwebp", AV_PIX_FMT_YUVA420P, true},
      {"PNG", "png", AV_PIX_FMT_RGBA, true},
      {"JPEG (a camera picture)", "mjpeg", AV_PIX_FMT_YUVJ420P, false},
  };
  codec::ImageDecoder decoder;
  for (const Case& c : cases) {
    const auto bytes = encodePicture(c.encoder, c.format, 64, 64, halfRed);
    ASSERT_FALSE(bytes.empty()) << c.name << ": no " << c.encoder << " encoder";
    // Scaled on the way: the page draws at the video's size, but need not.
    auto picture = decoder.decode(bytes, 32, 16);
    ASSERT_TRUE(picture) << c.name << ": " << picture.error();
    const AVFrame& frame = **picture;
    EXPECT_EQ(frame.format, AV_PIX_FMT_YUVA420P) << c.name;
    EXPECT_EQ(frame.width, 32) << c.name;
    EXPECT_EQ(frame.height, 16) << c.name;
    // Red in BT.709 limited range: Y 63, Cb 102, Cr 240.
    EXPECT_NEAR(sample(frame, 0, 4, 8), 63, 6) << c.name;
    EXPECT_NEAR(sample(frame, 1, 2, 4), 102, 8) << c.name;
    EXPECT_NEAR(sample(frame, 2, 2, 4), 240, 8) << c.name;
    EXPECT_EQ(sample(frame, 3, 4, 8), 255) << c.name;
    // Luma column 28 lies past the 16 red columns after scaling. Only a picture with alpha reads 0
    // there.
    EXPECT_EQ(sample(frame, 3, 28, 8), c.hasAlpha ? 0 : 255) << c.name;

    // The same picture at its own size, as straight-alpha RGBA.
    auto rgba = decoder.decodeRgba(bytes);
    ASSERT_TRUE(rgba) << c.name << ": " << rgba.error();
    ASSERT_EQ(rgba->width, 64) << c.name;
    ASSERT_EQ(rgba->height, 64) << c.name;
    // Pixel (8, 8) of the unscaled 64×64 picture, in the red half. The byte offset is (row * 64 +
    // column) * 4.
    const std::uint8_t* red = &rgba->pixels[(8 * 64 + 8) * 4];
    EXPECT_NEAR(red[0], 255, 12) << c.name;
    EXPECT_NEAR(red[1], 0, 12) << c.name;
    EXPECT_NEAR(red[2], 0, 12) << c.name;
    EXPECT_EQ(red[3], 255) << c.name;
    // Pixel (56, 8) lies in the transparent half, and byte 3 of it is alpha.
    EXPECT_EQ(rgba->pixels[(8 * 64 + 56) * 4 + 3], c.hasAlpha ? 0 : 255) << c.name;
  }
}

TEST(ImageDecoder, RefusesWhatIsNotAPicture) {
  codec::ImageDecoder decoder;
  const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
  // Five ASCII bytes match none of the three formats, so decoding is refused with this message.
  auto refused = decoder.decode(text, 32, 32);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "The picture is not WebP, PNG or JPEG.");
  const auto jpeg = encodePicture("mjpeg", AV_PIX_FMT_YUVJ420P, 64, 64, halfRed);
  // A width of 31 is odd and cannot be halved evenly for the 4:2:0 chroma planes.
  EXPECT_FALSE(decoder.decode(jpeg, 31, 32)) << "an odd size cannot hold 4:2:0 colour";
  // The first 40 bytes of a valid JPEG, so the format is recognised but the data ends early.
  const std::vector<std::uint8_t> cut(jpeg.begin(), jpeg.begin() + 40);
  EXPECT_FALSE(decoder.decode(cut, 32, 32)) << "a picture cut short";
  EXPECT_FALSE(decoder.decodeRgba(cut)) << "a picture cut short";
  // The same decoder still decodes after failures, so a bad picture does not affect later ones.
  EXPECT_TRUE(decoder.decode(jpeg, 32, 32)) << "a good picture after a bad one";
}

// Fills each plane with one value. Chroma planes are half width and half height, as in 4:2:0, and
// the alpha plane is written only for YUVA420P. Each row starts linesize bytes after the one
// before, so any row padding is left as it is.
FrameHandle solidFrame(AVPixelFormat format, int width, int height, int y, int u, int v, int a = 255) {
  FrameHandle frame = codec::makeFrame();
  frame->format = format;
  frame->width = width;
  frame->height = height;
  av_frame_get_buffer(frame.get(), 0);
  const int values[4] = {y, u, v, a};
  for (int plane = 0; plane < (format == AV_PIX_FMT_YUVA420P ? 4 : 3); ++plane) {
    const bool chroma = plane == 1 || plane == 2;
    for (int row = 0; row < (chroma ? height / 2 : height); ++row)
      std::memset(frame->data[plane] + row * frame->linesize[plane], values[plane], std::size_t(chroma ? width / 2 : width));
  }
  return frame;
}

TEST(OverlayBlend, WeighsTheOverlayByItsAlphaAndOpacityWithinTheFrame) {
  struct Case {
    const char* name;
    int alpha;
    double opacity;
    int x, y;
    int insideY;      // luma at (4, 4)
    int cornerY;      // luma at (0, 0)
    int insideChroma;  // Cb at (2, 2)
  };
  // A black 8×8 frame (Y 16, chroma 128) under a 4×4 white overlay (Y 235,
  // chroma 200 to see it move).
  const std::vector<Case> cases = {
      {"opaque", 255, 1.0, 2, 2, 235, 16, 200},
      {"fully transparent", 0, 1.0, 2, 2, 16, 16, 128},
      {"half alpha", 128, 1.0, 2, 2, 126, 16, 164},
      {"half opacity", 255, 0.5, 2, 2, 126, 16, 164},
      {"odd position moves to even", 255, 1.0, 3, 3, 235, 16, 200},
      {"cut at the top-left edge", 255, 1.0, -2, -2, 16, 235, 128},
      {"entirely outside", 255, 1.0, 8, 8, 16, 16, 128},
  };
  // Blend arithmetic, worked through. At alpha 128, luma is 16 + (235 − 16) × 128 / 255 ≈ 126 and
  // Cb is 128 + 72 × 128 / 255 ≈ 164. Opacity 0.5 gives the same within 1. At (3, 3) the overlay
  // starts at 2 and covers luma 2 to 5. At (−2, −2) only luma 0 to 1 is covered, so chroma (2, 2)
  // stays 128.
  for (const Case& c : cases) {
    FrameHandle frame = solidFrame(AV_PIX_FMT_YUV420P, 8, 8, 16, 128, 128);
    FrameHandle overlay = solidFrame(AV_PIX_FMT_YUVA420P, 4, 4, 235, 200, 200, c.alpha);
    blendOverlay(*frame, *overlay, c.x, c.y, c.opacity);
    EXPECT_NEAR(sample(*frame, 0, 4, 4), c.insideY, 1) << c.name;
    EXPECT_NEAR(sample(*frame, 0, 0, 0), c.cornerY, 1) << c.name;
    EXPECT_NEAR(sample(*frame, 1, 2, 2), c.insideChroma, 1) << c.name;
    // Luma (7, 7) lies outside the overlay in every case, since its far edge never passes 5.
    EXPECT_EQ(sample(*frame, 0, 7, 7), 16) << c.name << ": outside the overlay";
  }
}

TEST(OverlayLayers, KeepsTheNewestPictureAndDrawsTheCameraOverTheBubble) {
  OverlayLayers layers;
  codec::ImageDecoder decoder;
  auto solid = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return encodePicture("png", AV_PIX_FMT_RGBA, 8, 8, [=](int, int) { return std::array<std::uint8_t, 4>{r, g, b, 255}; });
  };
  layers.submit(OverlayLayer::bubble, {solid(255, 0, 0), 0, 0, 8, 8, 1.0});
  // Both submits come before a refresh, so only the newest picture is decoded and drawn.
  layers.submit(OverlayLayer::bubble, {solid(0, 0, 255), 0, 0, 8, 8, 1.0});  // replaces the red one unseen
  layers.refresh(decoder);
  ASSERT_TRUE(layers.anyShown());
  // The bubble covers 64 of the frame's 256 luma pixels.
  EXPECT_FALSE(layers.coverWholeFrame(16, 16)) << "an 8×8 bubble leaves most of a 16×16 frame";

  FrameHandle frame = solidFrame(AV_PIX_FMT_YUV420P, 16, 16, 16, 128, 128);
  layers.drawOver(*frame);
  // Chroma (1, 1) covers luma (2, 2), inside the 8×8 bubble at the origin.
  EXPECT_GT(sample(*frame, 1, 1, 1), 200) << "blue: high Cb";

  layers.submit(OverlayLayer::camera, {solid(0, 255, 0), 0, 0, 16, 16, 1.0});
  // One byte cannot decode, so the layer keeps the picture it last decoded.
  layers.submit(OverlayLayer::bubble, {{'x'}, 0, 0, 8, 8, 1.0});  // undecodable: the blue bubble stays
  layers.refresh(decoder);
  // The camera alone is opaque and covers all 16×16, so the screen underneath is hidden.
  EXPECT_TRUE(layers.coverWholeFrame(16, 16)) << "an opaque full-frame camera hides the screen";
  frame = solidFrame(AV_PIX_FMT_YUV420P, 16, 16, 16, 128, 128);
  layers.drawOver(*frame);
  // Both layers cover (2, 2). The green there shows that the camera is drawn after the bubble.
  EXPECT_GT(sample(*frame, 0, 2, 2), 150) << "green over the bubble: bright luma";
  EXPECT_LT(sample(*frame, 1, 1, 1), 100) << "green over the bubble: low Cb";

  // An empty picture clears its layer, and with both cleared nothing is shown.
  layers.submit(OverlayLayer::camera, {{}, 0, 0, 0, 0, 1.0});
  layers.submit(OverlayLayer::bubble, {{}, 0, 0, 0, 0, 1.0});
  layers.refresh(decoder);
  EXPECT_FALSE(layers.anyShown()) << "empty pictures remove the layers";
}

}  // namespace
}  // namespace kavio::recording
