// The X11 backend against a private Xvfb (see with-xvfb.sh), with and
// without openbox, and with Composite, MIT-SHM and RandR switched off
// (KAVIO_TEST_DEGRADED=1).
#include "capture/x11/x11_facility.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include "capture/base64.h"
#include "capture/capture_session.h"
#include "capture/capture_sources.h"
#include "recording_sink.h"
#include "x11_test_windows.h"

namespace kavio::capture {
namespace {

using testing::eventually;
using testing::RecordingSink;
using testing::TestDisplay;
using testing::TestWindow;
using testing::WindowSetup;

// KAVIO_TEST_DEGRADED is only tested for presence, so any value, even an empty one, selects the
// expectations for a server without Composite, MIT-SHM and RandR.
bool degraded() { return std::getenv("KAVIO_TEST_DEGRADED") != nullptr; }

// Centre pixel of an X picture as 0xRRGGBB.
std::uint32_t centreColour(const ImageView& image) {
  // Picks the middle row and column at 4 bytes per pixel. For a 320×200 picture that is row 100,
  // byte 640 of that row.
  const std::uint8_t* p = image.pixels + (image.height / 2) * image.stride + (image.width / 2) * 4;
  // In BGRA order the red byte sits at p[2], in the other order at p[0], so both are folded into
  // the same 0xRRGGBB value.
  const bool bgra = image.order == ChannelOrder::bgra;
  return (std::uint32_t(bgra ? p[2] : p[0]) << 16) | (std::uint32_t(p[1]) << 8) | (bgra ? p[0] : p[2]);
}

// Width and height stay 0 and the centre stays black when the JPEG header cannot be read, so a bad
// thumbnail fails the size checks rather than crashing.
struct DecodedThumbnail {
  int width = 0, height = 0;
  std::uint8_t centre[3] = {};
};

// Expects a JPEG data URL. The prefix is cut by length only and is not compared, so any other
// scheme is decoded as if it were base64 JPEG.
DecodedThumbnail decodeDataUrl(const std::string& url) {
  static const std::string prefix = "data:image/jpeg;base64,";
  std::string b64 = url.substr(prefix.size());
  std::vector<std::uint8_t> jpeg;
  std::uint32_t bits = 0;
  int count = 0;
  for (char ch : b64) {  // a decoder only the test needs
    const auto pos = std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/").find(ch);
    // The first character outside the alphabet, normally '=' padding, ends the decoding. Groups
    // that are still incomplete are flushed below.
    if (pos == std::string_view::npos) break;
    bits = (bits << 6) | std::uint32_t(pos);
    // Four characters carry 24 bits, which become three bytes, high byte first.
    if (++count == 4) {
      jpeg.insert(jpeg.end(), {std::uint8_t(bits >> 16), std::uint8_t(bits >> 8), std::uint8_t(bits)});
      bits = 0;
      count = 0;
    }
  }
  // Three leftover characters hold 18 bits. Dropping the 2 padding bits (>>2) gives two bytes,
  // taken at >>10 and >>2.
  if (count == 3) jpeg.insert(jpeg.end(), {std::uint8_t(bits >> 10), std::uint8_t(bits >> 2)});
  // Two leftover characters hold 12 bits. Shifting out 4 padding bits leaves one byte.
  if (count == 2) jpeg.push_back(std::uint8_t(bits >> 4));
  DecodedThumbnail decoded;
  tjhandle handle = tjInitDecompress();
  int subsampling = 0, colourspace = 0;
  // The size is read from the header first, so the RGB buffer can be sized before the full decode.
  if (tjDecompressHeader3(handle, jpeg.data(), jpeg.size(), &decoded.width, &decoded.height, &subsampling,
                          &colourspace) == 0) {
    std::vector<std::uint8_t> rgb(std::size_t(decoded.width) * decoded.height * 3);
    tjDecompress2(handle, jpeg.data(), jpeg.size(), rgb.data(), decoded.width, 0, decoded.height, TJPF_RGB, 0);
    // Copies the three RGB bytes of the middle pixel. For the 240×150 thumbnail that is index
    // (75×240+120)×3.
    std::memcpy(decoded.centre, &rgb[(std::size_t(decoded.height / 2) * decoded.width + decoded.width / 2) * 3], 3);
  }
  tjDestroy(handle);
  return decoded;
}

class X11Facility : public ::testing::Test {
 protected:
  // Every fixture test needs the private X server. Without it the test stops here instead of
  // failing later with misleading errors.
  void SetUp() override { ASSERT_TRUE(display.ok()) << "run through with-xvfb.sh"; }

  // Lists until `condition` holds: a window manager takes a moment to adopt
  // a new window.
  nlohmann::json listUntil(std::string_view kind, const std::function<bool(const nlohmann::json&)>& condition) {
    nlohmann::json last;
    eventually([&] {
      auto listed = listCaptureSources(*facility, kind);
      if (!listed) {
        // Remembered so that describe() can report why the listing never satisfied the condition.
        lastError = listed.error();
        return false;
      }
      last = std::move(*listed);
      return condition(last);
    });
    // Returns the last successful listing whether or not the condition was met in time. The result
    // of eventually is not checked here, so callers assert on the listing themselves.
    return last;
  }

  std::string describe(const nlohmann::json& sources) const {
    std::string text = "last error: " + lastError + "; listed:";
    for (const auto& source : sources)
      text += " [" + source.at("id").get<std::string>() + " " + source.at("name").get<std::string>() + "]";
    return text;
  }

  // Matches the listing's "window:<id>" form. The pointer points into sources and is only valid
  // while that JSON lives.
  static const nlohmann::json* find(const nlohmann::json& sources, std::uint32_t window) {
    for (const auto& source : sources)
      if (source.at("id") == "window:" + std::to_string(window)) return &source;
    return nullptr;
  }

  // Declared before facility, so the test's own X connection exists before the backend opens its
  // own one.
  TestDisplay display;
  std::string lastError;
  // Made with no display name, so it uses the same default display the test connection uses.
  std::unique_ptr<CaptureFacility> facility = makeX11CaptureFacility();
};

TEST(X11FacilityWithoutDisplay, FailsWithAClearTextAndNeverThrows) {
  // No server answers on display :65000. Every call must report the connection failure as a value.
  auto facility = makeX11CaptureFacility(":65000");
  auto monitors = facility->monitorIds();
  ASSERT_FALSE(monitors);
  EXPECT_EQ(monitors.error(), "cannot connect to the X display :65000 (screen capture needs an X11 session)");
  auto listed = listCaptureSources(*facility, "window");
  ASSERT_FALSE(listed);
  // Listing passes the connection error through unchanged, word for word.
  EXPECT_EQ(listed.error(), monitors.error());
  EXPECT_FALSE(facility->grabWindow(1));
}

TEST_F(X11Facility, ListsTheScreenWithAThumbnail) {
  auto listed = listCaptureSources(*facility, "screen");
  ASSERT_TRUE(listed) << listed.error();
  ASSERT_EQ(listed->size(), 1u);
  const auto& screen = (*listed)[0];
  // With RandR the monitor keeps the server's name. Without it the backend makes up a numbered
  // one.
  EXPECT_EQ(screen.at("name"), degraded() ? "Display 1" : "screen");  // Xvfb's RandR monitor is named "screen"
  EXPECT_EQ(screen.at("kind"), "display");
  // Thumbnails are expected at 240×150 whatever the source size.
  const DecodedThumbnail thumbnail = decodeDataUrl(screen.at("thumbnail"));
  EXPECT_EQ(thumbnail.width, 240);
  EXPECT_EQ(thumbnail.height, 150);
  // Capturing by the listed id gives the full-size image, not the thumbnail.
  auto image = captureSourceImage(*facility, screen.at("id").get<std::string>());
  ASSERT_TRUE(image) << image.error();
  EXPECT_EQ(image->width, 1280u);
  EXPECT_EQ(image->height, 800u);
}

TEST_F(X11Facility, ListsApplicationWindowsByTheirRules) {
  TestWindow editor(display, {.title = "notes.txt \xE2\x80\x94 \xC3\xA9"
                                       "dit\xC3\xA9",
                              .className = "Gedit",
                              .colour = 0x00c000,
                              .x = 20,
                              .y = 20});
  // WM_NAME only, in Latin-1. The expected name shows it converted to UTF-8.
  TestWindow legacy(display, {.legacyTitle = "caf\xE9", .className = "XTerm", .x = 360, .y = 20});
  // A title that is not valid UTF-8. The expected name shows the bad byte replaced by U+FFFD.
  TestWindow broken(display, {.title = "bad\xFF", .className = "Broken", .x = 700, .y = 20});
  // The "Kavio-Mirelo" class marks the capturing application's own windows, which must never be
  // listed.
  TestWindow ours(display, {.title = "Control", .className = "Kavio-Mirelo", .x = 20, .y = 300});
  TestWindow browser(display, {.title = "Mozilla Firefox", .className = "Firefox", .x = 360, .y = 300});
  TestWindow hidden(display, {.title = "Minimised one", .className = "Hidden", .x = 700, .y = 300});
  hidden.iconify();
  browser.raise();

  // Topmost first: the raised window comes before the one it covers.
  const auto position = [](const nlohmann::json& s, const TestWindow& w) { return find(s, w.id()) - &s[0]; };
  // Polls until the window manager has adopted both windows, dropped the iconified one and stacked
  // the raised browser above the editor.
  const nlohmann::json windows = listUntil("window", [&](const nlohmann::json& s) {
    return find(s, editor.id()) && find(s, browser.id()) && !find(s, hidden.id()) &&
           position(s, browser) < position(s, editor);
  });
  ASSERT_NE(find(windows, editor.id()), nullptr) << describe(windows);
  auto nameOf = [&](const TestWindow& w) {
    return find(windows, w.id()) ? find(windows, w.id())->at("name") : nlohmann::json();
  };
  // Names are "class — title", with _NET_WM_NAME taking the place of WM_NAME when both could
  // apply.
  EXPECT_EQ(nameOf(editor), "Gedit \u2014 notes.txt \u2014 \u00E9dit\u00E9");
  EXPECT_EQ(nameOf(legacy), "XTerm \u2014 caf\u00E9");
  EXPECT_EQ(nameOf(broken), "Broken \u2014 bad\uFFFD");
  EXPECT_EQ(nameOf(browser), "Firefox \u2014 Mozilla Firefox");
  EXPECT_EQ(find(windows, ours.id()), nullptr) << "our own windows are never offered";
  EXPECT_EQ(find(windows, hidden.id()), nullptr) << "minimised";

  EXPECT_LT(position(windows, browser), position(windows, editor));

  const DecodedThumbnail thumbnail = decodeDataUrl(find(windows, editor.id())->at("thumbnail"));
  EXPECT_EQ(thumbnail.width, 240);
  EXPECT_EQ(thumbnail.height, 150);
  // JPEG is lossy, so the editor's green 0x00c000 is checked within ±8 for each channel.
  EXPECT_NEAR(thumbnail.centre[0], 0x00, 8);
  EXPECT_NEAR(thumbnail.centre[1], 0xc0, 8);
  EXPECT_NEAR(thumbnail.centre[2], 0x00, 8);

  // Of the windows made here, only the browser is expected as a "tab" source.
  auto tabs = listCaptureSources(*facility, "tab");
  ASSERT_TRUE(tabs) << tabs.error();
  ASSERT_EQ(tabs->size(), 1u);
  EXPECT_EQ((*tabs)[0].at("id"), "window:" + std::to_string(browser.id()));

  hidden.restore();
  // Restoring re-maps the window, possibly after a window-manager round trip, so the listing is
  // polled again.
  const nlohmann::json restored = listUntil("window", [&](const nlohmann::json& s) { return find(s, hidden.id()); });
  EXPECT_NE(find(restored, hidden.id()), nullptr) << "restored windows are listed again";
}

TEST_F(X11Facility, GrabsACoveredWindowsOwnPicture) {
  TestWindow covered(display, {.title = "Covered", .className = "Below", .colour = 0xc00000, .x = 100, .y = 100});
  // Polls until the grab succeeds, which shows the window is mapped and, under a window manager,
  // adopted.
  ASSERT_TRUE(eventually([&] { return facility->grabWindow(covered.id()).ok(); }));  // adopted and shown
  // The window's position on the root can differ from the requested 100,100 once a window manager
  // adds a frame, so the real origin is asked for.
  auto origin = std::unique_ptr<xcb_translate_coordinates_reply_t, testing::FreeReply>(xcb_translate_coordinates_reply(
      display.connection(), xcb_translate_coordinates(display.connection(), covered.id(), display.screen().root, 0, 0),
      nullptr));
  ASSERT_TRUE(origin);
  // Override-redirect keeps the window manager from moving it. At the default 320×200 it lies
  // exactly over the covered window.
  TestWindow cover(display, {.colour = 0x0000c0, .x = origin->dst_x, .y = origin->dst_y, .overrideRedirect = true});

  auto monitors = facility->monitorIds();
  ASSERT_TRUE(monitors && !monitors->empty());
  auto screen = facility->grabMonitor(monitors->front());
  ASSERT_TRUE(screen) << screen.error();
  const std::uint8_t* onScreen =
      screen->pixels + std::size_t(origin->dst_y + 100) * screen->stride + std::size_t(origin->dst_x + 160) * 4;
  // Byte 0 is blue in BGRX. The blue cover shows 0xc0 there and the red window 0x00.
  EXPECT_EQ(onScreen[0], 0xc0) << "the cover hides the window on the screen (blue in BGRX)";

  auto own = captureSourceImage(*facility, "window:" + std::to_string(covered.id()));
  ASSERT_TRUE(own) << own.error();
  EXPECT_EQ(own->width, 320u);
  EXPECT_EQ(own->height, 200u);
  // Without Composite the fallback can only show what the screen shows.
  EXPECT_EQ(centreColour(*own), degraded() ? 0x0000c0u : 0xc00000u);

  // A facility whose first window grab comes while the window is covered.
  auto late = makeX11CaptureFacility();
  // A new facility has grabbed nothing before, so this checks that its first window grab also sees
  // the covered window's own content. It is polled until the expected colour appears.
  EXPECT_TRUE(eventually([&] {
    auto picture = late->grabWindow(covered.id());
    return picture && centreColour(*picture) == (degraded() ? 0x0000c0u : 0xc00000u);
  }));
}

TEST_F(X11Facility, ThePointerComesPlacedInTheAreaItIsOver) {
  TestWindow window(display, {.colour = 0x00c000, .x = 400, .y = 300, .overrideRedirect = true});
  xcb_connection_t* c = display.connection();
  auto warp = [&](int x, int y) {
    // Moves the pointer to absolute root coordinates. sync() makes sure the move is done before
    // the next grab.
    xcb_warp_pointer(c, XCB_NONE, display.screen().root, 0, 0, 0, 0, std::int16_t(x), std::int16_t(y));
    display.sync();
  };
  // The hot spot lies `spot` into the area; the picture's corner is that far
  // before it, by the cursor's own hot spot.
  auto expectHotSpotAt = [](const std::optional<PointerImage>& pointer, int x, int y) {
    ASSERT_TRUE(pointer) << "the pointer is over the area";
    const RgbaImage& picture = pointer->picture;
    ASSERT_GT(picture.width, 0u);
    EXPECT_GE(x - pointer->x, 0);
    EXPECT_LT(x - pointer->x, int(picture.width));
    EXPECT_GE(y - pointer->y, 0);
    EXPECT_LT(y - pointer->y, int(picture.height));
    bool visible = false;
    // Looks at every alpha byte, starting at offset 3 with a step of 4, for at least one pixel
    // that is not transparent.
    for (std::size_t i = 3; i < picture.pixels.size(); i += 4) visible |= picture.pixels[i] > 0;
    EXPECT_TRUE(visible) << "the cursor's picture has visible pixels";
  };

  // There is no pointer result before any grab.
  EXPECT_FALSE(facility->pointerOverLastGrab()) << "no grab yet";
  auto monitors = facility->monitorIds();
  ASSERT_TRUE(monitors && !monitors->empty());
  warp(200, 150);
  ASSERT_TRUE(facility->grabMonitor(monitors->front()));
  // For a monitor grab the area is the whole screen, so the hot spot is at the root coordinates
  // themselves.
  expectHotSpotAt(facility->pointerOverLastGrab(), 200, 150);

  ASSERT_TRUE(eventually([&] { return facility->grabWindow(window.id()).ok(); }));
  // The pointer is still at 200,150, outside the window that spans 400–720 and 300–500.
  EXPECT_FALSE(facility->pointerOverLastGrab()) << "the pointer is beside the window";
  warp(410, 320);
  ASSERT_TRUE(facility->grabWindow(window.id()));
  // Root point 410,320 minus the window origin 400,300 gives 10,20 in the window's own
  // coordinates.
  expectHotSpotAt(facility->pointerOverLastGrab(), 10, 20);
}

TEST_F(X11Facility, MinimisedAndVanishedWindowsCannotBeGrabbed) {
  const auto listed = [&](std::uint32_t window) {
    auto ids = facility->windowIds();
    return ids && std::find(ids->begin(), ids->end(), window) != ids->end();
  };
  // The id is kept after the window is destroyed at the end of the block, to grab something that
  // no longer exists.
  std::uint32_t gone = 0;
  {
    TestWindow window(display, {.title = "Short-lived", .className = "Brief"});
    gone = window.id();
    ASSERT_TRUE(eventually([&] { return listed(gone); }));  // adopted before it goes
  }
  // A window manager drops the window from its list a moment later.
  ASSERT_TRUE(eventually([&] { return !listed(gone); }));
  // The source API reports a short code, while grabWindow gives a readable sentence.
  auto vanished = captureSourceImage(*facility, "window:" + std::to_string(gone));
  ASSERT_FALSE(vanished);
  EXPECT_EQ(vanished.error(), "windowNotFound");
  EXPECT_EQ(facility->grabWindow(gone).error(), "the window no longer exists");

  TestWindow hidden(display, {.title = "Hidden", .className = "Hidden"});
  hidden.iconify();
  // A window manager marks the window hidden and unmaps it in two steps.
  EXPECT_TRUE(eventually([&] {
    auto minimised = facility->windowMinimised(hidden.id());
    return minimised && *minimised && !facility->grabWindow(hidden.id());
  }));
  // A minimised window is told apart from a vanished one by its own message.
  EXPECT_EQ(facility->grabWindow(hidden.id()).error(), "the window is not shown");
}

TEST_F(X11Facility, CaptureSessionStreamsARealWindow) {
  TestWindow source(display, {.title = "Streamed", .className = "Source", .width = 400, .height = 300});
  auto sink = std::make_shared<RecordingSink>();
  CaptureSession session([] { return makeX11CaptureFacility(); }, sink,
                         CaptureTiming{std::chrono::milliseconds(5), std::chrono::milliseconds(20)});
  session.stop();  // stop without start: nothing to end
  EXPECT_EQ(session.runningWorkers(), 0u);

  // Starting with a window id of 0 is accepted. The second start must leave only one worker
  // running.
  ASSERT_TRUE(session.start("window:0"));
  ASSERT_TRUE(session.start("window:" + std::to_string(source.id())));
  EXPECT_TRUE(eventually([&] { return session.runningWorkers() == 1; })) << "the first worker ended";
  // Waits for a few frames, so the checked frame comes from the steady stream and not from a first
  // attempt.
  ASSERT_TRUE(eventually([&] { return sink->frameCount() >= 3; }));
  const EncodedFrame frame = sink->lastFrame();
  EXPECT_EQ(frame.width, 400u);
  EXPECT_EQ(frame.height, 300u);

  session.stop();
  const std::size_t atStop = sink->frameCount();
  ASSERT_TRUE(eventually([&] { return session.runningWorkers() == 0; }));
  // Allows at most one frame that was already in flight when stop() returned.
  EXPECT_LE(sink->frameCount(), atStop + 1);
}

}  // namespace
}  // namespace kavio::capture
