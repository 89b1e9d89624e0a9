/*
 * Builds the X11 capture facility. makeX11CaptureFacility connects, finds the requested screen and
 * probes the extensions once. It then hands all of this to X11Facility, or returns an
 * UnavailableFacility whose shown operations all fail with one reason text. X11Facility checks the
 * connection before each operation. It passes monitors to listMonitorAreas and monitorAreaName,
 * window lists and properties to WindowReader, and pixels to Grabber. Each grab records its area
 * in lastGrab_, and pointerOverLastGrab later uses that area to place the cursor.
 */
#include "capture/x11/x11_facility.h"

#include <xcb/composite.h>
#include <xcb/randr.h>
#include <xcb/shm.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <optional>
#include <string>

#include "capture/text.h"
#include "capture/x11/x11_atoms.h"
#include "capture/x11/x11_grabber.h"
#include "capture/x11/x11_monitors.h"
#include "capture/x11/x11_pointer.h"
#include "capture/x11/x11_windows.h"
#include "capture/x11/xcb_handles.h"

namespace kavio::capture {
namespace {

using namespace x11;

// What the server offers, checked once at connection time.
struct Extensions {
  bool randrMonitors = false;  // RandR 1.5: named monitors
  bool sharedMemory = false;   // MIT-SHM
  bool composite = false;      // Composite 0.2: named window pixmaps
  bool pointer = false;        // XFixes 2: the cursor's picture
};

Extensions queryExtensions(xcb_connection_t* connection) {
  Extensions found;
  // All four extension queries go out first so their replies travel together.
  // xcb_get_extension_data then only waits for answers already requested.
  xcb_prefetch_extension_data(connection, &xcb_randr_id);
  xcb_prefetch_extension_data(connection, &xcb_shm_id);
  xcb_prefetch_extension_data(connection, &xcb_composite_id);
  xcb_prefetch_extension_data(connection, &xcb_xfixes_id);
  // True only when the server answered and reports the extension as present.
  auto present = [&](xcb_extension_t* id) {
    const xcb_query_extension_reply_t* data = xcb_get_extension_data(connection, id);
    return data != nullptr && data->present;
  };
  if (present(&xcb_randr_id)) {
    // The server answers with the version it supports. Named monitors need 1.5 or later: 1.4 gives
    // false, 2.0 gives true.
    auto version = waitReply(connection, xcb_randr_query_version_reply, xcb_randr_query_version(connection, 1, 5));
    found.randrMonitors = version && (version->major_version > 1 || version->minor_version >= 5);
  }
  if (present(&xcb_shm_id)) {
    // Any MIT-SHM version reply counts here. Whether a segment can really be shared is only found
    // out at the first grab.
    auto version = waitReply(connection, xcb_shm_query_version_reply, xcb_shm_query_version(connection));
    found.sharedMemory = version != nullptr;
  }
  if (present(&xcb_composite_id)) {
    // NameWindowPixmap needs Composite 0.2, so a server at 0.1 yields false.
    auto version =
        waitReply(connection, xcb_composite_query_version_reply, xcb_composite_query_version(connection, 0, 4));
    found.composite = version && (version->major_version > 0 || version->minor_version >= 2);
  }
  // PointerReader also sends the XFixes version request that must precede other XFixes requests.
  found.pointer = PointerReader::supported(connection);
  return found;
}

// Returned when the display cannot be opened or has no screen. Each operation gives back the same
// reason, so callers report one message.
class UnavailableFacility final : public CaptureFacility {
 public:
  explicit UnavailableFacility(std::string reason) : reason_(std::move(reason)) {}
  Result<std::vector<std::uint32_t>> monitorIds() override { return fail(reason_); }
  Result<std::string> monitorName(std::uint32_t) override { return fail(reason_); }
  Result<ImageView> grabMonitor(std::uint32_t) override { return fail(reason_); }
  Result<std::vector<std::uint32_t>> windowIds() override { return fail(reason_); }
  Result<bool> windowMinimised(std::uint32_t) override { return fail(reason_); }
  Result<std::string> windowTitle(std::uint32_t) override { return fail(reason_); }
  Result<std::string> windowApplicationName(std::uint32_t) override { return fail(reason_); }
  Result<ImageView> grabWindow(std::uint32_t) override { return fail(reason_); }

 private:
  std::string reason_;
};

class X11Facility final : public CaptureFacility {
 public:
  // Members initialise in declaration order (connection_, screen_, extensions_, atoms_, windows_,
  // grabber_). That is why atoms_ and windows_ can use connection_.get() after the connection has
  // been moved in.
  X11Facility(XcbConnection connection, const xcb_screen_t& screen, Extensions extensions)
      : connection_(std::move(connection)),
        screen_(screen),
        extensions_(extensions),
        atoms_(internAtoms(connection_.get())),
        windows_(connection_.get(), screen_.root, atoms_),
        grabber_(connection_.get(), extensions.sharedMemory) {}

  // Each call replaces monitors_, so a grabMonitor right after a listing reuses these areas
  // without asking the server again.
  Result<std::vector<std::uint32_t>> monitorIds() override {
    if (auto lost = connectionLost()) return fail(*lost);
    auto areas = listMonitorAreas(connection_.get(), screen_, extensions_.randrMonitors);
    // A listing error is passed on unchanged and leaves the previous cache in place.
    if (!areas) return std::move(areas).takeError();
    monitors_ = std::move(*areas);
    std::vector<std::uint32_t> ids;
    for (const MonitorArea& area : monitors_) ids.push_back(area.id);
    return ids;
  }

  Result<std::string> monitorName(std::uint32_t monitorId) override {
    if (auto lost = connectionLost()) return fail(*lost);
    auto name = monitorAreaName(connection_.get(), monitorId, extensions_.randrMonitors);
    // A failure is returned as it came from monitorAreaName.
    if (!name) return name;
    return latin1ToUtf8(*name);  // atom names are Latin-1
  }

  Result<ImageView> grabMonitor(std::uint32_t monitorId) override {
    if (auto lost = connectionLost()) return fail(*lost);
    // The capture loop lists the monitors just before each grab; their areas
    // from that listing save a second round trip.
    auto known = findMonitor(monitorId);
    // A monitor missing from the cache triggers one fresh listing before the grab gives up. This
    // covers a grab before any listing, or a monitor added since.
    if (!known) {
      auto refreshed = monitorIds();
      if (!refreshed) return std::move(refreshed).takeError();
      known = findMonitor(monitorId);
    }
    if (!known) return fail("displayNotFound");
    // The window field XCB_NONE marks the area as already in root coordinates.
    lastGrab_ = LastGrab{ScreenArea{known->x, known->y, known->width, known->height}, XCB_NONE};
    return grabber_.grab(GrabArea{screen_.root, screen_.root_visual, known->x, known->y, known->width, known->height});
  }

  Result<std::vector<std::uint32_t>> windowIds() override {
    if (auto lost = connectionLost()) return fail(*lost);
    // Window listing also starts Composite redirection, so windows found now can later be grabbed
    // from their own copies.
    keepWindowCopies();
    return windows_.clients();
  }

  Result<bool> windowMinimised(std::uint32_t windowId) override {
    if (auto lost = connectionLost()) return fail(*lost);
    return windows_.minimised(windowId);
  }
  Result<std::string> windowTitle(std::uint32_t windowId) override {
    if (auto lost = connectionLost()) return fail(*lost);
    return windows_.title(windowId);
  }
  Result<std::string> windowApplicationName(std::uint32_t windowId) override {
    if (auto lost = connectionLost()) return fail(*lost);
    return windows_.applicationName(windowId);
  }

  Result<ImageView> grabWindow(std::uint32_t windowId) override {
    if (auto lost = connectionLost()) return fail(*lost);
    auto geometry = waitReply(connection_.get(), xcb_get_geometry_reply, xcb_get_geometry(connection_.get(), windowId));
    auto attributes = waitReply(connection_.get(), xcb_get_window_attributes_reply,
                                xcb_get_window_attributes(connection_.get(), windowId));
    // Either reply missing means the id no longer names a window.
    if (!geometry || !attributes) return fail("the window no longer exists");
    if (attributes->map_state != XCB_MAP_STATE_VIEWABLE) return fail("the window is not shown");
    // Stores the window's size at origin 0,0 with its id, so its screen position is looked up only
    // when the pointer is asked for. grabFromScreen overwrites this with a clipped root-relative
    // area.
    lastGrab_ = LastGrab{ScreenArea{0, 0, geometry->width, geometry->height}, windowId};
    if (extensions_.composite) {
      keepWindowCopies();
      auto own = grabFromWindowPixmap(windowId, *geometry);
      // If the pixmap path fails (no off-screen copy, or the top-level is gone), the grab falls
      // back to what the screen shows.
      if (own) return own;
    }
    return grabFromScreen(windowId, *geometry);
  }

  std::optional<PointerImage> pointerOverLastGrab() override {
    // Returns nothing without XFixes, before any grab, or once the connection is lost.
    if (!extensions_.pointer || !lastGrab_ || connectionLost()) return std::nullopt;
    ScreenArea area = lastGrab_->area;
    // A window grab stored origin 0,0, so its root position is fetched now. A 640×480 window at
    // 100,50 gives the area 100,50,640,480.
    if (lastGrab_->window != XCB_NONE) {
      xcb_connection_t* c = connection_.get();
      auto origin = waitReply(c, xcb_translate_coordinates_reply,
                              xcb_translate_coordinates(c, lastGrab_->window, screen_.root, 0, 0));
      if (!origin) return std::nullopt;
      area.x = origin->dst_x;
      area.y = origin->dst_y;
    }
    // The reader is created on first use and then kept.
    if (!pointer_) pointer_.emplace(connection_.get());
    return pointer_->over(area);
  }

 private:
  std::optional<std::string> connectionLost() const {
    // Once xcb reports an error the connection stays unusable, so every operation checks this
    // first.
    if (xcb_connection_has_error(connection_.get())) return "the connection to the X display was lost";
    return std::nullopt;
  }

  // Keeps an off-screen copy of every top-level window (now and later), so a
  // covered window can be grabbed. Automatic redirection leaves the screen
  // looking the same and coexists with a compositing manager, but makes the
  // server copy every window's drawing once more; so it starts with the first
  // window operation (a facility that only grabs monitors never pays) and
  // ends with this connection.
  void keepWindowCopies() {
    // Runs at most once per facility, and never without Composite.
    if (!extensions_.composite || windowCopiesKept_) return;
    xcb_composite_redirect_subwindows(connection_.get(), screen_.root, XCB_COMPOSITE_REDIRECT_AUTOMATIC);
    windowCopiesKept_ = true;
  }

  std::optional<MonitorArea> findMonitor(std::uint32_t id) const {
    auto it = std::find_if(monitors_.begin(), monitors_.end(), [&](const MonitorArea& m) { return m.id == id; });
    if (it == monitors_.end()) return std::nullopt;
    return *it;
  }

  // The window's own picture from its top-level's off-screen copy, cut to the
  // window's area (a window manager's frame adds borders around it).
  Result<ImageView> grabFromWindowPixmap(xcb_window_t window, const xcb_get_geometry_reply_t& geometry) {
    // The off-screen copy belongs to the window directly under the root, so the grab offset is the
    // window's position inside that top-level.
    auto topLevel = windows_.topLevelOf(window);
    if (!topLevel) return std::move(topLevel).takeError();
    xcb_connection_t* c = connection_.get();
    auto offset = waitReply(c, xcb_translate_coordinates_reply, xcb_translate_coordinates(c, window, *topLevel, 0, 0));
    auto topAttributes = waitReply(c, xcb_get_window_attributes_reply, xcb_get_window_attributes(c, *topLevel));
    if (!offset || !topAttributes) return fail("the window no longer exists");
    // The pixmap id is allocated on the client side. The checked request is waited on so that a
    // window without a copy is reported here, not as a failed image request later.
    const xcb_pixmap_t pixmapId = xcb_generate_id(c);
    XcbError error(xcb_request_check(c, xcb_composite_name_window_pixmap_checked(c, *topLevel, pixmapId)));
    if (error) return fail("the window has no off-screen copy");
    OwnedPixmap pixmap(c, pixmapId);
    return grabber_.grab(
        GrabArea{pixmap.id(), topAttributes->visual, offset->dst_x, offset->dst_y, geometry.width, geometry.height});
  }

  // Without Composite: whatever the screen shows where the window is.
  Result<ImageView> grabFromScreen(xcb_window_t window, const xcb_get_geometry_reply_t& geometry) {
    xcb_connection_t* c = connection_.get();
    auto origin =
        waitReply(c, xcb_translate_coordinates_reply, xcb_translate_coordinates(c, window, screen_.root, 0, 0));
    if (!origin) return fail("the window no longer exists");
    // Clips the window's rectangle to the screen. A 300-wide window at x = -100 on a 1920-wide
    // screen gives left 0, right 200, width 200.
    const int left = std::max<int>(origin->dst_x, 0);
    const int top = std::max<int>(origin->dst_y, 0);
    const int right = std::min<int>(origin->dst_x + geometry.width, screen_.width_in_pixels);
    const int bottom = std::min<int>(origin->dst_y + geometry.height, screen_.height_in_pixels);
    // A window entirely off the screen, or of zero size, fails here instead of sending GetImage an
    // area outside the root.
    if (right <= left || bottom <= top) return fail("the window is off the screen");
    // The clipped area is already in root coordinates, so the pointer later needs no position
    // lookup.
    lastGrab_ = LastGrab{ScreenArea{left, top, right - left, bottom - top}, XCB_NONE};
    return grabber_.grab(GrabArea{screen_.root, screen_.root_visual, static_cast<std::int16_t>(left),
                                  static_cast<std::int16_t>(top), static_cast<std::uint16_t>(right - left),
                                  static_cast<std::uint16_t>(bottom - top)});
  }

  // What the last grab covered: a window's own picture moves with the
  // window, so its place on the screen is asked for only with the pointer.
  struct LastGrab {
    ScreenArea area;
    xcb_window_t window = XCB_NONE;
  };

  XcbConnection connection_;
  xcb_screen_t screen_;  // a copy: the setup data lives as long as the connection anyway
  Extensions extensions_;
  Atoms atoms_;
  WindowReader windows_;
  Grabber grabber_;
  // Filled only by monitorIds; empty until the first listing.
  std::vector<MonitorArea> monitors_;
  bool windowCopiesKept_ = false;
  // Set before each grab request is sent, whether or not the grab then succeeds.
  std::optional<LastGrab> lastGrab_;
  std::optional<PointerReader> pointer_;
};

// Walks the setup's screen list to the requested index. Returns nullptr when the display has fewer
// screens.
const xcb_screen_t* screenNumber(xcb_connection_t* connection, int number) {
  auto it = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; it.rem && i < number; ++i) xcb_screen_next(&it);
  return it.rem ? it.data : nullptr;
}

}  // namespace

std::unique_ptr<CaptureFacility> makeX11CaptureFacility(const char* display) {
  int screenIndex = 0;
  // xcb_connect returns a connection object even on failure, so the error check below is the test.
  // screenIndex receives the screen named in the display string.
  XcbConnection connection(xcb_connect(display, &screenIndex));
  // Used only in the failure messages.
  const std::string shown = display ? display : "$DISPLAY";
  if (xcb_connection_has_error(connection.get()))
    return std::make_unique<UnavailableFacility>("cannot connect to the X display " + shown +
                                                 " (screen capture needs an X11 session)");
  const xcb_screen_t* screen = screenNumber(connection.get(), screenIndex);
  if (screen == nullptr) return std::make_unique<UnavailableFacility>("the X display " + shown + " has no screen");
  const Extensions extensions = queryExtensions(connection.get());
  // The screen is copied out before the connection is moved into the facility.
  const xcb_screen_t screenCopy = *screen;
  return std::make_unique<X11Facility>(std::move(connection), screenCopy, extensions);
}

}  // namespace kavio::capture
