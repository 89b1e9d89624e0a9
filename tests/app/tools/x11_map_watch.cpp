// Watches whether two X windows are on screen (viewable), for the real-app
// tests of swapping one floating window for another. Both windows are asked
// while the server is grabbed, so each sample is one moment of the screen:
// asked one after the other by separate tools, a swap done between the two
// questions reads as a gap that never was, and a real gap shorter than a
// tool's start-up goes unseen.
//
//   kavio_x11_map_watch WINDOW_A WINDOW_B UNTIL_A UNTIL_B TIMEOUT_MS
//
// Prints "<ms since the epoch> <a> <b>" (1 = on screen) for the first sample
// and each change, and stops 300 ms after the windows reach UNTIL_A UNTIL_B
// (each 0 or 1), or after TIMEOUT_MS. Exits 0 once that state was reached,
// 1 on bad arguments or a lost display, 2 on the timeout.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

struct ConnectionCloser {
  void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

std::optional<xcb_window_t> windowId(const char* text) {
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 0);
  if (end == text || *end != '\0' || value == 0 || value > 0xffffffffUL) return std::nullopt;
  return xcb_window_t(value);
}

std::optional<bool> flag(const char* text) {
  const std::string value(text);
  if (value == "0" || value == "1") return value == "1";
  return std::nullopt;
}

// A window that is gone counts as not on screen.
bool isViewable(xcb_connection_t* connection, xcb_get_window_attributes_cookie_t cookie) {
  std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> reply(
      xcb_get_window_attributes_reply(connection, cookie, nullptr), &std::free);
  return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

long long epochMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  const auto first = argc == 6 ? windowId(argv[1]) : std::nullopt;
  const auto second = argc == 6 ? windowId(argv[2]) : std::nullopt;
  const auto untilFirst = argc == 6 ? flag(argv[3]) : std::nullopt;
  const auto untilSecond = argc == 6 ? flag(argv[4]) : std::nullopt;
  const long timeoutMs = argc == 6 ? std::strtol(argv[5], nullptr, 10) : 0;
  if (!first || !second || !untilFirst || !untilSecond || timeoutMs <= 0) {
    std::fprintf(stderr, "usage: kavio_x11_map_watch WINDOW_A WINDOW_B UNTIL_A UNTIL_B TIMEOUT_MS\n");
    return 1;
  }
  Connection connection(xcb_connect(nullptr, nullptr));
  if (xcb_connection_has_error(connection.get())) {
    std::fprintf(stderr, "kavio_x11_map_watch: cannot connect to the X display\n");
    return 1;
  }
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::optional<Clock::time_point> reached;
  std::optional<std::pair<bool, bool>> last;
  while (Clock::now() < deadline && (!reached || Clock::now() < *reached + std::chrono::milliseconds(300))) {
    xcb_grab_server(connection.get());
    const auto firstCookie = xcb_get_window_attributes(connection.get(), *first);
    const auto secondCookie = xcb_get_window_attributes(connection.get(), *second);
    xcb_ungrab_server(connection.get());
    const std::pair<bool, bool> now{isViewable(connection.get(), firstCookie),
                                    isViewable(connection.get(), secondCookie)};
    if (xcb_connection_has_error(connection.get())) {
      std::fprintf(stderr, "kavio_x11_map_watch: lost the X display\n");
      return 1;
    }
    if (now != last) {
      std::printf("%lld %d %d\n", epochMs(), int(now.first), int(now.second));
      std::fflush(stdout);
      last = now;
    }
    if (!reached && now == std::pair<bool, bool>{*untilFirst, *untilSecond}) reached = Clock::now();
    // Short grabs, with the server free in between for everyone else.
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return reached ? 0 : 2;
}
