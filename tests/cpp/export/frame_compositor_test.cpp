// Output frames composed on the host, probed at chosen pixels: where the
// picture lands under crop, fit, scale and rotation, what the look, the
// transition and the background make of its colours, and where drawn layers
// go. Expected colours come from the frame rules and the filter definitions.
#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "export/frame_compositor.h"
#include "picture_helpers.h"

namespace kavio::exporter {
namespace {

using testing::rgbAt;

// The source frame's left half is kLeft and its right half is kRight, split at column 160; kEmpty
// is the colour the probes expect wherever neither the picture nor a background colour lands.
constexpr int kWidth = 320, kHeight = 180;
constexpr Rgb kLeft{180, 90, 60};
constexpr Rgb kRight{60, 100, 190};
constexpr Rgb kEmpty{5, 6, 8};

// Blends channel by channel from a towards b and rounds half away from zero: mix(kLeft, kEmpty,
// 0.5) gives red 180 + (5 - 180) * 0.5 = 92.5, so 93, then green 48 and blue 34.
Rgb mix(Rgb a, Rgb b, double amountOfB) {
  auto one = [&](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * amountOfB)); };
  return {one(a.r, b.r), one(a.g, b.g), one(a.b, b.b)};
}

// The filter chain as the canvas applies it: brightness, contrast, saturate
// (each clamped), then grayscale.
Rgb filtered(Rgb colour, const Look& look) {
  // Works on channels from 0 to 1. At saturation 0 every row of the saturate matrix reduces to
  // 0.213, 0.715 and 0.072, so each pixel becomes one grey; at saturation 100 the matrix is the
  // identity.
  std::array<double, 3> c{colour.r / 255.0, colour.g / 255.0, colour.b / 255.0};
  for (double& v : c) v = std::clamp(v * look.brightness / 100, 0.0, 1.0);
  for (double& v : c) v = std::clamp((v - 0.5) * look.contrast / 100 + 0.5, 0.0, 1.0);
  const double s = look.saturation / 100;
  const std::array<double, 3> saturated{
      (0.213 + 0.787 * s) * c[0] + (0.715 - 0.715 * s) * c[1] + (0.072 - 0.072 * s) * c[2],
      (0.213 - 0.213 * s) * c[0] + (0.715 + 0.285 * s) * c[1] + (0.072 - 0.072 * s) * c[2],
      (0.213 - 0.213 * s) * c[0] + (0.715 - 0.715 * s) * c[1] + (0.072 + 0.928 * s) * c[2]};
  c = saturated;
  for (double& v : c) v = std::clamp(v, 0.0, 1.0);
  if (look.grayscale) c.fill(0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]);
  auto code = [](double v) { return static_cast<int>(std::lround(v * 255)); };
  return {code(c[0]), code(c[1]), code(c[2])};
}

// A 20 by 10 PNG of one colour and alpha, the bytes an overlay layer carries.
std::vector<std::uint8_t> layerPng(Rgb colour, std::uint8_t alpha) {
  return testing::encodePng(testing::flatImage(20, 10, colour, alpha));
}

// One pixel to read back from the composed frame, with the colour it should have.
struct Probe {
  int x, y;
  Rgb expected;
};

// One scenario: edit changes a request that starts from the defaults, then segment and t choose
// what is composed before the probes are read.
struct Case {
  const char* what;
  std::function<void(ExportRequest&)> edit;
  std::size_t segment;
  double t;
  std::vector<Probe> probes;
};

TEST(FrameCompositor, DrawsEachPartWhereTheFrameRulesPutIt) {
  const Look mono{100, 110, 0, 0, true};
  const Look warm{104, 108, 118, 0, false};
  // Clips every channel, so each pixel's luma depends on its chroma.
  const Look hard{100, 300, 100, 0, false};
  const Case cases[] = {
      {"an untouched edit shows the picture as it is", [](ExportRequest&) {}, 0, 1, {{80, 90, kLeft}, {240, 90, kRight}}},
      {"a crop shows the solid background around the fitted picture",
       [](ExportRequest& r) {
         // At 0.75 the picture is 135 rows high, from y 22.5 to 157.5, so row 12 shows the
         // background as well as the side columns.
         r.adjust.crop_left = 25;
         r.adjust.background = BackgroundType::solid;
         r.adjust.background_color = {20, 200, 20};
       },
       0, 1,
       // The 240 pixel wide crop fits the picture at 0.75, centred on the frame: x 40 to 280.
       {{30, 90, {20, 200, 20}}, {100, 12, {20, 200, 20}}, {100, 90, kLeft}, {260, 90, kRight}, {300, 90, {20, 200, 20}}}},
      {"a quarter turn clockwise puts the left half on top",
       [](ExportRequest& r) { r.transform.rotation = 90; }, 0, 1,
       {{160, 30, kLeft}, {160, 150, kRight}, {30, 90, kEmpty}, {290, 90, kEmpty}}},
      {"half the scale, moved by a quarter of the reference width",
       [](ExportRequest& r) {
         r.transform.scale = 50;
         r.transform.pos_x = 480;
       },
       0, 1,
       // 160 x 90 centred on (160 + 480 / 6, 90): x 160 to 320.
       {{150, 90, kEmpty}, {200, 90, kLeft}, {280, 90, kRight}, {240, 30, kEmpty}}},
      {"the Mono look", [&](ExportRequest& r) { r.look = mono; }, 0, 1,
       {{80, 90, filtered(kLeft, mono)}, {240, 90, filtered(kRight, mono)}}},
      {"the Warm look", [&](ExportRequest& r) { r.look = warm; }, 0, 1,
       {{80, 90, filtered(kLeft, warm)}, {240, 90, filtered(kRight, warm)}}},
      {"a hard contrast on a picture moved by an odd pixel keeps each colour's own chroma at the seam",
       [&](ExportRequest& r) {
         // The hard look takes kLeft to about {255, 15, 0}. Green 90 / 255 = 0.353 becomes (0.353
         // - 0.5) * 3 + 0.5 = 0.059, blue falls below 0 and is clamped, and saturation 100 leaves
         // the channels as they are.
         r.look = hard;
         r.transform.pos_x = -6;
       },
       // One pixel left: source columns 158 and 161 land on 157 and 160, each a
       // pixel from the seam (the pixel at the seam shares its chroma block).
       0, 1, {{157, 90, filtered(kLeft, hard)}, {160, 90, filtered(kRight, hard)}}},
      {"halfway into a fade between segments the picture is half the background",
       [](ExportRequest& r) {
         // Halfway means 0.175 s, half of the 0.35 s transition, into the second segment, which
         // starts at 1; hence t = 1.175.
         r.segments = {{0, 1}, {1, 2}};
         r.transition = {true, 0.35};
       },
       1, 1.175, {{80, 90, mix(kLeft, kEmpty, 0.5)}}},
      {"the edit's own start is not faded",
       [](ExportRequest& r) {
         // Segment 0 at t 0 has no segment before it, so the probe still expects kLeft unchanged.
         r.segments = {{0, 1}, {1, 2}};
         r.transition = {true, 0.35};
       },
       0, 0, {{80, 90, kLeft}}},
      {"drawn layers lie on top with their own transparency",
       [](ExportRequest& r) {
         // The probe at (110, 55) expects white and the one at (110, 100) plain kLeft, so this 20
         // by 10 layer covers the first probe and not the second.
         r.overlays.push_back({layerPng({255, 255, 255}, 255), 101, 51, 0, 5});
         // Alpha 128 blends black over kRight at 128 / 255 ≈ 0.502: red 60 - 60 * 0.502 rounds to
         // 30, green to 50 and blue to 95.
         r.overlays.push_back({layerPng({0, 0, 0}, 128), 200, 50, 0, 5});
       },
       0, 1, {{110, 55, {255, 255, 255}}, {210, 55, mix(kRight, {0, 0, 0}, 128 / 255.0)}, {110, 100, kLeft}}},
      {"a layer is left out outside its time",
       [](ExportRequest& r) { r.overlays.push_back({layerPng({255, 255, 255}, 255), 100, 50, 0, 5}); }, 0, 5.01,
       {{110, 55, kLeft}}},
      {"a blurred, shaded copy fills around a smaller picture",
       [](ExportRequest& r) {
         // At half scale the picture spans x 80 to 240 and y 45 to 135. So (120, 90) and (200, 90)
         // fall in its two halves, while the corner probes see only the shaded copy, expected 42%
         // of the way from its colour to kEmpty.
         r.transform.scale = 50;
         r.adjust.background = BackgroundType::blur;
       },
       0, 1,
       {{12, 12, mix(kLeft, kEmpty, 0.42)}, {308, 168, mix(kRight, kEmpty, 0.42)}, {120, 90, kLeft}, {200, 90, kRight}}},
  };
  // One source frame serves every case; each case builds its own request and compositor, so no
  // edit carries over to the next case.
  const auto source = testing::twoColourFrame(kWidth, kHeight, kLeft, kRight);
  for (const Case& c : cases) {
    ExportRequest request;
    // Every case starts from these defaults, one segment from 0 to 10 and a 320 by 180 output;
    // edit may then replace the segments.
    request.segments = {{0, 10}};
    request.output = {kWidth, kHeight, 30, 1'000'000, {codec::VideoCodec::vp8}};
    c.edit(request);
    auto compositor = FrameCompositor::create(request, {{kWidth, kHeight}, AVCOL_SPC_BT709, false}, {});
    ASSERT_TRUE(compositor) << c.what << ": " << compositor.error();
    auto target = makeYuvFrame(kWidth, kHeight);
    ASSERT_TRUE(target);
    ASSERT_TRUE((*compositor)->compose(*source, c.segment, c.t, **target)) << c.what;
    for (const Probe& probe : c.probes) {
      const auto got = rgbAt(**target, probe.x, probe.y);
      // Each channel may differ by up to 6; the message names the case, the pixel and both
      // colours.
      EXPECT_TRUE(testing::near(got, probe.expected, 6))
          << c.what << " at (" << probe.x << ", " << probe.y << "): got " << got.r << "," << got.g << "," << got.b
          << " expected " << probe.expected.r << "," << probe.expected.g << "," << probe.expected.b;
    }
  }
}

TEST(FrameCompositor, LooksClampSaturatedColoursStepByStepAsTheCanvasDoes) {
  // Contrast pushes a saturated colour's channels past 0 and 1; the filter
  // chain cuts them off before saturate and grayscale see them.
  const Rgb blue{10, 20, 230}, red{235, 25, 20};
  const auto source = testing::twoColourFrame(kWidth, kHeight, blue, red);
  const Look looks[] = {{100, 110, 0, 0, true}, {105, 112, 135, 0, false}, {92, 118, 88, 0, false}};
  for (const Look& look : looks) {
    ExportRequest request;
    request.segments = {{0, 10}};
    request.output = {kWidth, kHeight, 30, 1'000'000, {codec::VideoCodec::vp8}};
    request.look = look;
    auto compositor = FrameCompositor::create(request, {{kWidth, kHeight}, AVCOL_SPC_BT709, false}, {});
    auto target = makeYuvFrame(kWidth, kHeight);
    ASSERT_TRUE(compositor && target);
    ASSERT_TRUE((*compositor)->compose(*source, 0, 1, **target));
    for (auto [x, colour] : {std::pair{80, blue}, std::pair{240, red}}) {
      const auto got = rgbAt(**target, x, 90);
      // filtered() clamps after each step, so the expected colours for these saturated inputs
      // carry the same cut-offs that the compositor must apply.
      const Rgb expected = filtered(colour, look);
      EXPECT_TRUE(testing::near(got, expected, 6)) << "contrast " << look.contrast << ", saturation " << look.saturation
                                                   << ": got " << got.r << "," << got.g << "," << got.b << " expected "
                                                   << expected.r << "," << expected.g << "," << expected.b;
    }
  }
}

TEST(FrameCompositor, ConvertsAPictureEncodedForStandardDefinition) {
  // A recorder that tags its small pictures BT.601: the same codes mean other
  // colours, which the output (BT.709) must keep.
  const auto source = testing::twoColourFrame(kWidth, kHeight, kLeft, kRight);
  ExportRequest request;
  request.segments = {{0, 10}};
  request.output = {kWidth, kHeight, 30, 1'000'000, {codec::VideoCodec::vp8}};
  auto as709 = FrameCompositor::create(request, {{kWidth, kHeight}, AVCOL_SPC_BT709, false}, {});
  // The pixel codes are the same; only the colour space passed to create differs between the two
  // compositors.
  auto as601 = FrameCompositor::create(request, {{kWidth, kHeight}, AVCOL_SPC_BT470BG, false}, {});
  ASSERT_TRUE(as709 && as601);
  auto a = makeYuvFrame(kWidth, kHeight), b = makeYuvFrame(kWidth, kHeight);
  ASSERT_TRUE((*as709)->compose(*source, 0, 1, **a) && (*as601)->compose(*source, 0, 1, **b));
  // Decoded the 601 way, the codes of kLeft are this colour.
  const Rgb left601{172, 83, 62};
  EXPECT_TRUE(testing::near(rgbAt(**b, 80, 90), left601, 4));
  // Read as BT.709 the codes give back kLeft, whose red 180 is 8 away from 172, more than the
  // tolerance of 4.
  EXPECT_FALSE(testing::near(rgbAt(**a, 80, 90), left601, 4));
}

TEST(FrameCompositor, RefusesALayerThatIsNotAPicture) {
  ExportRequest request;
  request.segments = {{0, 10}};
  request.output = {kWidth, kHeight, 30, 1'000'000, {codec::VideoCodec::vp8}};
  // Four bytes that are not a PNG must make create fail, and the error must name the layer by its
  // index.
  request.overlays.push_back({{'n', 'o', 'p', 'e'}, 0, 0, 0, 1});
  auto compositor = FrameCompositor::create(request, {{kWidth, kHeight}, AVCOL_SPC_BT709, false}, {});
  ASSERT_FALSE(compositor);
  EXPECT_NE(compositor.error().find("overlays[0]"), std::string::npos) << compositor.error();
}

}  // namespace
}  // namespace kavio::exporter
