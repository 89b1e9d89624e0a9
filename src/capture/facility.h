#pragma once
// The platform's screen and window capture, behind one small interface so the
// listing, id parsing and worker logic stay portable and testable with a fake.
//
// Threading: one facility belongs to one thread at a time. A grab returns a
// view into memory the facility owns (on X11 a shared-memory segment reused
// from frame to frame), so two threads must never share a facility; the
// capture session creates one per worker through a FacilityFactory.
//
// The main file of src/capture/, portable capture: includes src/lib/ and
// libturbojpeg; never Qt, and X11 only in its x11/ backend.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/core/result.h"

namespace kavio::capture {

// Byte order of the four 8-bit channels of a pixel in memory. X servers hand
// out BGRX, tests and decoders RGBA; naming the order lets the encoder read
// either without a conversion pass.
enum class ChannelOrder { rgba, bgra };

// A picture of four bytes per pixel; the fourth (alpha or padding) is never
// read, because frames are encoded as opaque RGB.
struct ImageView {
  const std::uint8_t* pixels = nullptr;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::size_t stride = 0;  // bytes from one row to the next, >= width * 4
  ChannelOrder order = ChannelOrder::rgba;
};

// An owned picture, e.g. the output of scaling or a test fixture.
struct RgbaImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  ChannelOrder order = ChannelOrder::rgba;
  std::vector<std::uint8_t> pixels;  // rows packed: stride == width * 4

  ImageView view() const { return {pixels.data(), width, height, std::size_t{width} * 4, order}; }
};

// The mouse pointer as the screen shows it over a grabbed area: its picture
// (straight alpha) and where the picture's top-left corner lies in the
// area's pixels. The picture only changes when `serial` does.
struct PointerImage {
  int x = 0;
  int y = 0;
  std::uint32_t serial = 0;
  RgbaImage picture;
};

class CaptureFacility {
 public:
  virtual ~CaptureFacility() = default;

  // Monitors in the platform's order; ids stay the same while a monitor exists.
  virtual Result<std::vector<std::uint32_t>> monitorIds() = 0;
  virtual Result<std::string> monitorName(std::uint32_t monitorId) = 0;
  // The view stays valid until the next grab on this facility or its end.
  virtual Result<ImageView> grabMonitor(std::uint32_t monitorId) = 0;

  // Top-level windows that belong to applications, topmost first.
  virtual Result<std::vector<std::uint32_t>> windowIds() = 0;
  virtual Result<bool> windowMinimised(std::uint32_t windowId) = 0;
  // Texts are valid UTF-8 (invalid bytes of a misbehaving client replaced).
  virtual Result<std::string> windowTitle(std::uint32_t windowId) = 0;
  virtual Result<std::string> windowApplicationName(std::uint32_t windowId) = 0;
  // The window's own picture, even where other windows cover it.
  virtual Result<ImageView> grabWindow(std::uint32_t windowId) = 0;

  // The pointer over the area of the last grab, or nothing when it lies
  // outside that area, the platform cannot tell, or no grab was made.
  virtual std::optional<PointerImage> pointerOverLastGrab() { return std::nullopt; }
};

// Makes a fresh facility (its own connection and buffers). Called on the
// thread that will use the facility; must not throw.
using FacilityFactory = std::function<std::unique_ptr<CaptureFacility>()>;

}  // namespace kavio::capture
