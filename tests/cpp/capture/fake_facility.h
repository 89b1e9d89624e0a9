/*
 * Scripts a CaptureFacility for tests from plain vectors of monitors and windows. Both id listings
 * return ids in vector order, or `listingFailure` when it is set, and property queries answer from
 * the entry with that id. Every grab, refused or not, increments `grabs`, then waits at a gate,
 * then returns either a view of the single shared `picture` or the error "grab refused". A test
 * that calls closeGate before starting work can watch `grabsWaiting` to see blocked grabs, and
 * call openGate to let them all finish.
 */
#pragma once
// A scripted CaptureFacility: monitors and windows with readable or failing
// properties, one shared picture, and an optional gate that holds a grab
// until the test releases it.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "capture/facility.h"

namespace kavio::capture::testing {

// The default name is a failure, so a monitor built with only an id takes the unnamed-monitor
// path.
struct FakeMonitor {
  std::uint32_t id = 0;
  Result<std::string> name = fail("no name");
  bool grabbable = true;
};

// Title comes before application here; the test helper `window` takes them in the other order.
struct FakeWindow {
  std::uint32_t id = 0;
  Result<std::string> title = std::string();
  Result<std::string> application = std::string();
  Result<bool> minimised = false;
  bool grabbable = true;
};

// Fills every pixel with one colour, writing red and blue in the positions the given channel order
// requires.
inline RgbaImage solidImage(std::uint32_t width, std::uint32_t height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                            ChannelOrder order = ChannelOrder::rgba) {
  // Widening to std::size_t before multiplying keeps width * height * 4 from overflowing 32 bits
  // on large test images.
  RgbaImage image{width, height, order, std::vector<std::uint8_t>(std::size_t{width} * height * 4)};
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
    const bool bgra = order == ChannelOrder::bgra;
    image.pixels[i] = bgra ? b : r;
    image.pixels[i + 1] = g;
    image.pixels[i + 2] = bgra ? r : b;
    image.pixels[i + 3] = 0;  // never read: an alpha of 0 must not blank the picture
  }
  return image;
}

class FakeFacility final : public CaptureFacility {
 public:
  std::vector<FakeMonitor> monitors;
  std::vector<FakeWindow> windows;
  // When set, monitorIds and windowIds both fail with this text; property queries and grabs are
  // unaffected.
  std::optional<std::string> listingFailure;
  // 64x40 is the size the image-lookup test expects from every successful grab.
  RgbaImage picture = solidImage(64, 40, 200, 30, 10);
  // Atomic so the count stays exact when grabs run on worker threads.
  std::atomic<int> grabs{0};

  // While closed, grabs wait inside the facility; `grabsWaiting` counts them.
  void closeGate() {
    std::lock_guard lock(gateMutex_);
    gateOpen_ = false;
  }
  void openGate() {
    {
      std::lock_guard lock(gateMutex_);
      gateOpen_ = true;
    }
    // The notification comes after the lock is released, so woken grabs do not at once block on
    // the mutex.
    gateChanged_.notify_all();
  }
  // Raised before a grab waits and lowered after it passes, so while the gate is closed it equals
  // the number of blocked grabs.
  std::atomic<int> grabsWaiting{0};

  Result<std::vector<std::uint32_t>> monitorIds() override {
    if (listingFailure) return fail(*listingFailure);
    std::vector<std::uint32_t> ids;
    for (const auto& m : monitors) ids.push_back(m.id);
    return ids;
  }
  // findMonitor throws for an id the listing never returned, which makes such a query fail the
  // test loudly.
  Result<std::string> monitorName(std::uint32_t id) override { return findMonitor(id).name; }
  Result<ImageView> grabMonitor(std::uint32_t id) override { return grab(findMonitor(id).grabbable); }

  Result<std::vector<std::uint32_t>> windowIds() override {
    if (listingFailure) return fail(*listingFailure);
    std::vector<std::uint32_t> ids;
    for (const auto& w : windows) ids.push_back(w.id);
    return ids;
  }
  Result<bool> windowMinimised(std::uint32_t id) override { return findWindow(id).minimised; }
  Result<std::string> windowTitle(std::uint32_t id) override { return findWindow(id).title; }
  Result<std::string> windowApplicationName(std::uint32_t id) override { return findWindow(id).application; }
  Result<ImageView> grabWindow(std::uint32_t id) override { return grab(findWindow(id).grabbable); }

 private:
  // Linear search by id; with duplicate ids, the first entry wins.
  const FakeMonitor& findMonitor(std::uint32_t id) const {
    for (const auto& m : monitors)
      if (m.id == id) return m;
    throw std::logic_error("the listing asked for a monitor it was not given");
  }
  const FakeWindow& findWindow(std::uint32_t id) const {
    for (const auto& w : windows)
      if (w.id == id) return w;
    throw std::logic_error("the listing asked for a window it was not given");
  }
  Result<ImageView> grab(bool grabbable) {
    // Counted before the gate, so a grab that is still blocked or is later refused is already
    // included in `grabs`.
    ++grabs;
    {
      std::unique_lock lock(gateMutex_);
      ++grabsWaiting;
      // The predicate guards against spurious wakeups; with the gate open, which it is by default,
      // the wait returns at once.
      gateChanged_.wait(lock, [&] { return gateOpen_; });
      --grabsWaiting;
    }
    // Refusal is decided only after the gate, so a refused grab also waits while the gate is
    // closed.
    if (!grabbable) return fail("grab refused");
    return picture.view();
  }

  std::mutex gateMutex_;
  std::condition_variable gateChanged_;
  // Starts open, so a test that never touches the gate never blocks.
  bool gateOpen_ = true;
};

}  // namespace kavio::capture::testing
