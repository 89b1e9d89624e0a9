/*
 * Parses the JSON export request into an ExportRequest, checking every value and naming a bad one
 * by its dotted path. Node wraps one JSON object together with its path and offers typed reads.
 * KAVIO_READ unwraps each read or returns its error, so parsing stops at the first bad value.
 * parseExportRequest reads the top-level strings, then runs the section readers in a fixed order.
 * Some values are rejected when out of range; speed, crops, volume, opacity and overlay positions
 * are clamped into range instead.
 */
#include "export/export_request.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

extern "C" {
#include <libavutil/base64.h>
}

namespace kavio::exporter {
namespace {

// Speed limits used to clamp the transform's speed.
constexpr double kMinSpeed = 0.25;
constexpr double kMaxSpeed = 4;
// The upper limit for output width and height, in pixels.
constexpr int kMaxSide = 8192;

// One JSON object of the request and where it sits, so every error names
// the value it is about.
class Node {
 public:
  // Holds a pointer, so the Json must outlive the Node and every Node made from it.
  Node(const Json& value, std::string path) : value_(&value), path_(std::move(path)) {}

  // The child Node's path extends this one, so "width" read inside "output" reports as
  // "output.width".
  Result<Node> object(std::string_view key) const {
    auto found = find(key);
    if (!found) return std::move(found).takeError();
    if (!(*found)->is_object()) return problem(key, "expected an object");
    return Node(**found, at(key));
  }

  // Calls `each` with every element of the array at `key`, which must be objects.
  Status objects(std::string_view key, const std::function<Status(const Node&)>& each) const {
    // Stops at the first element that is not an object, or that `each` rejects. Elements before it
    // have already been handled by then.
    auto found = find(key);
    if (!found) return std::move(found).takeError();
    if (!(*found)->is_array()) return problem(key, "expected an array");
    std::size_t index = 0;
    for (const Json& element : **found) {
      // Element paths look like "segments[2]", so an error names the exact element.
      const std::string path = at(key) + "[" + std::to_string(index++) + "]";
      if (!element.is_object()) return fail(path + ": expected an object");
      if (Status read = each(Node(element, path)); !read) return read;
    }
    return done();
  }

  Result<const Json*> array(std::string_view key) const {
    auto found = find(key);
    if (!found) return std::move(found).takeError();
    if (!(*found)->is_array()) return problem(key, "expected an array");
    return *found;
  }

  // The default lowest bound lets any finite number through. A value below lowest gives, for
  // example, "segments[0].start: must be at least 0.000000", since std::to_string prints six
  // decimals.
  Result<double> number(std::string_view key, double lowest = -HUGE_VAL) const {
    auto found = find(key);
    if (!found) return std::move(found).takeError();
    if (!(*found)->is_number()) return problem(key, "expected a number");
    const double value = (*found)->get<double>();
    if (!std::isfinite(value)) return problem(key, "expected a finite number");
    if (value < lowest) return problem(key, "must be at least " + std::to_string(lowest));
    return value;
  }

  // Only a required text (allowEmpty false) rejects "".
  Result<std::string> text(std::string_view key, bool allowEmpty = true) const {
    auto found = find(key);
    if (!found) return std::move(found).takeError();
    if (!(*found)->is_string()) return problem(key, "expected a string");
    std::string value = (*found)->get<std::string>();
    if (!allowEmpty && value.empty()) return problem(key, "must not be empty");
    return value;
  }

  Result<bool> flag(std::string_view key) const {
    auto found = find(key);
    if (!found) return std::move(found).takeError();
    if (!(*found)->is_boolean()) return problem(key, "expected true or false");
    return (*found)->get<bool>();
  }

  // One of `choices`, as its index.
  Result<std::size_t> choice(std::string_view key, std::initializer_list<std::string_view> choices) const {
    // Callers cast the returned index straight to an enum, so choices must stay in that enum's
    // order. Matching is exact and case-sensitive.
    auto value = text(key);
    if (!value) return std::move(value).takeError();
    std::size_t index = 0;
    for (std::string_view option : choices) {
      if (*value == option) return index;
      ++index;
    }
    return problem(key, "unknown value \"" + *value + "\"");
  }

  // Returns the Error itself, so callers can return it from any Result-returning function.
  Error problem(std::string_view key, const std::string& what) const { return fail(at(key) + ": " + what); }

 private:
  // At the root the path is empty, so keys appear bare, without a leading dot.
  std::string at(std::string_view key) const { return path_.empty() ? std::string(key) : path_ + "." + std::string(key); }

  Result<const Json*> find(std::string_view key) const {
    auto found = value_->find(key);
    // A missing key is an error; no read has a default.
    if (found == value_->end()) return problem(key, "missing");
    return &*found;
  }

  const Json* value_;
  std::string path_;
};

// Unwraps a Result into `target`, or returns its error from the enclosing function.
#define KAVIO_READ(target, expression)              \
  do {                                              \
    auto read_ = (expression);                      \
    if (!read_) return std::move(read_).takeError(); \
    target = std::move(*read_);                     \
  } while (false)

// Accepts "#rgb" and "#rrggbb" in either case. A single digit is multiplied by 17, so "#abc" gives
// 170, 187, 204, and "#1a2b3c" gives 26, 43, 60.
std::optional<Rgb> parseHexColour(const std::string& text) {
  auto digits = [&](std::size_t from, std::size_t count) -> std::optional<int> {
    int value = 0;
    for (std::size_t at = from; at < from + count; ++at) {
      const char c = text[at];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) return std::nullopt;
      value = value * 16 + digit;
    }
    return count == 1 ? value * 17 : value;
  };
  if (text.size() != 4 && text.size() != 7) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  const std::size_t width = text.size() == 4 ? 1 : 2;
  auto r = digits(1, width), g = digits(1 + width, width), b = digits(1 + 2 * width, width);
  if (!r || !g || !b) return std::nullopt;
  return Rgb{*r, *g, *b};
}

// An empty string is rejected before decoding, because decodeBase64 accepts empty input as zero
// bytes.
Result<std::vector<std::uint8_t>> base64Field(const Node& node, std::string_view key) {
  auto text = node.text(key, false);
  if (!text) return std::move(text).takeError();
  auto bytes = decodeBase64(*text);
  if (!bytes) return node.problem(key, "not valid base64");
  return std::move(*bytes);
}

// Each segment needs 0 ≤ start < end. Overlapping or unordered segments are not rejected here.
Status readSegments(const Node& root, ExportRequest& request) {
  Status read = root.objects("segments", [&](const Node& node) -> Status {
    Segment segment;
    KAVIO_READ(segment.start, node.number("start", 0));
    KAVIO_READ(segment.end, node.number("end", 0));
    if (segment.end <= segment.start) return node.problem("end", "must lie after start");
    request.segments.push_back(segment);
    return done();
  });
  if (!read) return read;
  // A request whose segments array is empty fails here even though every element passed.
  if (request.segments.empty()) return fail("segments: the edit keeps nothing");
  return done();
}

Status readPicture(const Node& root, ExportRequest& request) {
  // Node has no default constructor, so it starts as root and is then replaced by the read.
  Node transform = root;
  KAVIO_READ(transform, root.object("transform"));
  KAVIO_READ(request.transform.scale, transform.number("scale", 0));
  KAVIO_READ(request.transform.pos_x, transform.number("posX"));
  KAVIO_READ(request.transform.pos_y, transform.number("posY"));
  KAVIO_READ(request.transform.rotation, transform.number("rotation"));
  double speed = 1;
  KAVIO_READ(speed, transform.number("speed", 0));
  // A speed of 0 means normal speed. Other values are clamped, so 10 becomes 4 and 0.1 becomes
  // 0.25.
  request.speed = speed == 0 ? 1 : std::clamp(speed, kMinSpeed, kMaxSpeed);

  Node adjust = root;
  KAVIO_READ(adjust, root.object("adjust"));
  for (auto [key, target] : {std::pair{"cropTop", &request.adjust.crop_top},
                             std::pair{"cropBottom", &request.adjust.crop_bottom},
                             std::pair{"cropLeft", &request.adjust.crop_left},
                             std::pair{"cropRight", &request.adjust.crop_right}}) {
    double crop = 0;
    KAVIO_READ(crop, adjust.number(key));
    *target = std::clamp(crop, 0.0, 100.0);
  }
  std::size_t background = 0;
  KAVIO_READ(background, adjust.choice("backgroundType", {"none", "solid", "blur"}));
  request.adjust.background = static_cast<BackgroundType>(background);
  std::string colour;
  KAVIO_READ(colour, adjust.text("backgroundColor"));
  auto parsed = parseHexColour(colour);
  if (!parsed) return adjust.problem("backgroundColor", "expected a colour like #1a2b3c");
  request.adjust.background_color = *parsed;
  KAVIO_READ(request.adjust.background_blur, adjust.number("backgroundBlur", 0));
  std::size_t fit = 0;
  KAVIO_READ(fit, adjust.choice("frameFit", {"fit", "fill"}));
  request.adjust.fit = static_cast<FrameFit>(fit);

  Node look = root;
  KAVIO_READ(look, root.object("effects"));
  KAVIO_READ(request.look.brightness, look.number("brightness", 0));
  KAVIO_READ(request.look.contrast, look.number("contrast", 0));
  KAVIO_READ(request.look.saturation, look.number("saturation", 0));
  KAVIO_READ(request.look.blur, look.number("blur", 0));
  KAVIO_READ(request.look.grayscale, look.flag("grayscale"));

  Node transition = root;
  KAVIO_READ(transition, root.object("transition"));
  std::size_t type = 0;
  KAVIO_READ(type, transition.choice("type", {"none", "fade", "dissolve"}));
  // "fade" and "dissolve" both turn fades on, and both use the same duration.
  request.transition.fades = type != 0;
  KAVIO_READ(request.transition.duration, transition.number("duration"));
  return done();
}

Status readSound(const Node& root, ExportRequest& request) {
  Node audio = root;
  KAVIO_READ(audio, root.object("audio"));
  KAVIO_READ(request.sound.volume, audio.number("volume", 0));
  // Volume is capped at 2. envelopeGain later clamps the final gain to at most 1.
  request.sound.volume = std::min(request.sound.volume, 2.0);
  KAVIO_READ(request.sound.muted, audio.flag("muted"));
  KAVIO_READ(request.sound.fade_in, audio.number("fadeIn", 0));
  KAVIO_READ(request.sound.fade_out, audio.number("fadeOut", 0));
  KAVIO_READ(request.sound.normalize, audio.flag("normalize"));
  // Chapters are read here, after the audio settings, from the request's top level.
  return root.objects("chapters", [&](const Node& node) -> Status {
    Chapter chapter;
    KAVIO_READ(chapter.id, node.text("id"));
    KAVIO_READ(chapter.label, node.text("label"));
    KAVIO_READ(chapter.time, node.number("time", 0));
    request.chapters.push_back(std::move(chapter));
    return done();
  });
}

// A side must be an even whole number from 2 to kMaxSide. 1081 and 0 are rejected, and 8192 is
// accepted.
Result<int> evenSide(const Node& node, std::string_view key) {
  double value = 0;
  KAVIO_READ(value, node.number(key, 2));
  if (value > kMaxSide || value != std::floor(value) || static_cast<int>(value) % 2 != 0) {
    return node.problem(key, "expected an even whole number of pixels up to " + std::to_string(kMaxSide));
  }
  return static_cast<int>(value);
}

Status readOutput(const Node& root, ExportRequest& request) {
  Node output = root;
  KAVIO_READ(output, root.object("output"));
  KAVIO_READ(request.output.width, evenSide(output, "width"));
  KAVIO_READ(request.output.height, evenSide(output, "height"));
  double rate = 0;
  // The frame rate must be a whole number from 1 to 120, so 29.97 is rejected.
  KAVIO_READ(rate, output.number("frameRate", 1));
  if (rate > 120 || rate != std::floor(rate)) return output.problem("frameRate", "expected a whole number up to 120");
  request.output.frame_rate = static_cast<int>(rate);
  double bits = 0;
  KAVIO_READ(bits, output.number("videoBitsPerSecond", 1));
  // The bitrate is truncated, so 2500000.7 becomes 2500000.
  request.output.bits_per_second = static_cast<std::int64_t>(bits);
  const Json* codecs = nullptr;
  KAVIO_READ(codecs, output.array("codecs"));
  // Unknown names and non-string entries are skipped. Order is kept because openEncoder tries
  // codecs in this order, and a repeated name is added again.
  for (const Json& codec : *codecs) {
    if (codec == "vp9") request.output.codecs.push_back(codec::VideoCodec::vp9);
    if (codec == "vp8") request.output.codecs.push_back(codec::VideoCodec::vp8);
  }
  if (request.output.codecs.empty()) return output.problem("codecs", "names neither vp9 nor vp8");
  return done();
}

Status readLayers(const Node& root, ExportRequest& request) {
  Status overlays = root.objects("overlays", [&](const Node& node) -> Status {
    OverlayImage overlay;
    KAVIO_READ(overlay.png, base64Field(node, "png"));
    double left = 0, top = 0;
    KAVIO_READ(left, node.number("left"));
    KAVIO_READ(top, node.number("top"));
    // Clamping before lround keeps the rounded value well inside int range.
    overlay.left = static_cast<int>(std::lround(std::clamp(left, -1e6, 1e6)));
    overlay.top = static_cast<int>(std::lround(std::clamp(top, -1e6, 1e6)));
    KAVIO_READ(overlay.start, node.number("start"));
    KAVIO_READ(overlay.end, node.number("end"));
    request.overlays.push_back(std::move(overlay));
    return done();
  });
  if (!overlays) return overlays;
  return root.objects("mediaLayers", [&](const Node& node) -> Status {
    MediaLayerPlacement layer;
    KAVIO_READ(layer.asset_id, node.text("assetId", false));
    KAVIO_READ(layer.x, node.number("x"));
    KAVIO_READ(layer.y, node.number("y"));
    KAVIO_READ(layer.scale, node.number("scale", 0));
    KAVIO_READ(layer.opacity, node.number("opacity", 0));
    // Opacity is a percentage capped at 100.
    layer.opacity = std::min(layer.opacity, 100.0);
    KAVIO_READ(layer.start, node.number("start"));
    KAVIO_READ(layer.end, node.number("end"));
    request.media_layers.push_back(std::move(layer));
    return done();
  });
}

}  // namespace

std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text) {
  // A zero decoded length counts as failure below, so empty input has to return here.
  if (text.empty()) return std::vector<std::uint8_t>();
  // The copy adds the terminating NUL that av_base64_decode needs, since it reads a C string.
  const std::string terminated(text);
  // AV_BASE64_DECODE_SIZE gives the largest possible decoded size, and the buffer is shrunk to the
  // real length afterwards.
  std::vector<std::uint8_t> bytes(AV_BASE64_DECODE_SIZE(terminated.size()));
  const int length = av_base64_decode(bytes.data(), terminated.c_str(), static_cast<int>(bytes.size()));
  if (length <= 0) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(length));
  return bytes;
}

Result<ExportRequest> parseExportRequest(const Json& json) {
  if (!json.is_object()) return fail("The export request must be an object.");
  const Node root(json, "");
  ExportRequest request;
  KAVIO_READ(request.source, root.text("source", false));
  KAVIO_READ(request.folder, root.text("folder", false));
  KAVIO_READ(request.id, root.text("id", false));
  KAVIO_READ(request.name, root.text("name"));
  // Sections are read in a fixed order. The first failing step's error is returned and the later
  // steps do not run.
  for (auto step : {readSegments, readPicture, readSound, readOutput, readLayers}) {
    if (Status read = step(root, request); !read) return std::move(read).takeError();
  }
  return request;
}

}  // namespace kavio::exporter
