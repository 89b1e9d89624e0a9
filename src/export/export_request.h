#pragma once
// What the Studio page asks the host to render: the recording, the kept
// segments in playing order, how the picture is framed and coloured, the
// sound settings, the chapters and the output's size, rate and codecs. Text,
// elements, annotations and captions arrive already drawn by the page, as
// transparent images with their place and time; imported pictures and clips
// arrive as files the host stages itself.
#include <cstdint>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "codec/video_encoder.h"
#include "lib/core/command_args.h"

namespace kavio::exporter {

struct Segment {
  double start = 0;  // source seconds
  double end = 0;
};

struct PictureTransform {
  double scale = 100;  // percent
  double pos_x = 0;    // pixels of a 1920 x 1080 reference frame
  double pos_y = 0;
  double rotation = 0;  // degrees
};

enum class FrameFit { fit, fill };
enum class BackgroundType { none, solid, blur };

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

struct Adjust {
  double crop_top = 0, crop_bottom = 0, crop_left = 0, crop_right = 0;  // percent
  BackgroundType background = BackgroundType::none;
  Rgb background_color{5, 6, 8};
  double background_blur = 12;  // pixels
  FrameFit fit = FrameFit::fit;
};

// The effect look as the canvas filter chain applies it: brightness,
// contrast and saturate in percent, then blur in pixels, then grayscale.
struct Look {
  double brightness = 100;
  double contrast = 100;
  double saturation = 100;
  double blur = 0;
  bool grayscale = false;
};

struct Transition {
  bool fades = false;     // "fade" and "dissolve" draw alike
  double duration = 0.35;  // seconds
};

struct SoundSettings {
  double volume = 1;
  bool muted = false;
  double fade_in = 0;   // source seconds of the edit
  double fade_out = 0;
  bool normalize = false;
};

struct Chapter {
  std::string id;
  std::string label;
  double time = 0;  // source seconds
};

struct OutputSettings {
  int width = 1920;
  int height = 1080;
  int frame_rate = 30;
  std::int64_t bits_per_second = 8'000'000;
  std::vector<codec::VideoCodec> codecs;  // in order of preference
};

// A layer the page drew: a PNG with its top-left corner on the output frame.
struct OverlayImage {
  std::vector<std::uint8_t> png;
  int left = 0;
  int top = 0;
  double start = 0;  // source seconds, both ends shown
  double end = 0;
};

struct MediaLayerPlacement {
  std::string asset_id;
  double x = 50, y = 50;  // anchor in percent of the frame
  double scale = 100;     // percent
  double opacity = 100;   // percent
  double start = 0, end = 0;
};

struct ExportRequest {
  std::string source;  // the recording's file
  std::string folder;  // the save folder the result goes to
  std::string id;
  std::string name;
  std::vector<Segment> segments;
  double speed = 1;
  PictureTransform transform;
  Adjust adjust;
  Look look;
  Transition transition;
  SoundSettings sound;
  std::vector<Chapter> chapters;
  OutputSettings output;
  std::vector<OverlayImage> overlays;
  std::vector<MediaLayerPlacement> media_layers;
};

// Standard base64 (as the page's btoa writes it); nullopt when it is not.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text);

// Reads the request the page sends; the first problem found is reported
// with the path of the value, e.g. "segments[1].end: expected a number".
Result<ExportRequest> parseExportRequest(const Json& request);

}  // namespace kavio::exporter
