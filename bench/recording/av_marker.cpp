// Marks moments for the recording benchmark: every few seconds it plays a
// short beep through the default sound output and, at the moment the beep
// is heard, turns a 200 × 200 square in the screen's top-left corner white
// for as long as the beep lasts (black otherwise). The recorded file then
// shows how far its sound and picture of one moment lie apart.
//   kavio_bench_av_marker [period-seconds]     (runs until killed)
#include <pulse/error.h>
#include <pulse/simple.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
  const double period = argc > 1 ? std::atof(argv[1]) : 3.0;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) return 1;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const xcb_window_t square = xcb_generate_id(connection);
  const std::uint32_t values[] = {screen->black_pixel, 1};
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, square, screen->root, 0, 0, 200, 200, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT,
                    values);
  xcb_map_window(connection, square);
  xcb_flush(connection);

  const pa_sample_spec spec{PA_SAMPLE_S16LE, 48000, 1};
  pa_buffer_attr attributes{std::uint32_t(-1), 48000 * 2 / 50, std::uint32_t(-1), std::uint32_t(-1), std::uint32_t(-1)};
  int error = 0;
  pa_simple* player = pa_simple_new(nullptr, "kavio-bench-marker", PA_STREAM_PLAYBACK, nullptr, "marker", &spec,
                                    nullptr, &attributes, &error);
  if (!player) {
    std::fprintf(stderr, "av_marker: %s\n", pa_strerror(error));
    return 1;
  }
  const int beepSamples = 48000 / 5;  // 200 ms
  std::vector<std::int16_t> beep(beepSamples), silence(48000 / 50);
  for (int i = 0; i < beepSamples; ++i) beep[i] = std::int16_t(14000 * std::sin(2 * M_PI * 1000 * i / 48000.0));
  auto paint = [&](std::uint32_t colour) {
    xcb_change_window_attributes(connection, square, XCB_CW_BACK_PIXEL, &colour);
    xcb_clear_area(connection, 0, square, 0, 0, 200, 200);
    xcb_flush(connection);
  };
  auto next = std::chrono::steady_clock::now();
  for (;;) {
    // Silence keeps the stream flowing, so its latency stays steady.
    while (std::chrono::steady_clock::now() < next) pa_simple_write(player, silence.data(), silence.size() * 2, &error);
    // A write returns once what it could not queue has been played, so the
    // beep goes in two parts: its first 10 ms, whose moment of being heard is
    // known as soon as it is queued, and the rest while the square is shown
    // from another thread at that moment.
    const pa_usec_t latency = pa_simple_get_latency(player, &error);
    const std::size_t lead = 48000 / 100;
    pa_simple_write(player, beep.data(), lead * 2, &error);
    const auto heard = std::chrono::steady_clock::now() + std::chrono::microseconds(latency);
    std::thread flash([&] {
      std::this_thread::sleep_until(heard);
      paint(screen->white_pixel);
      std::this_thread::sleep_until(heard + std::chrono::milliseconds(200));
      paint(screen->black_pixel);
    });
    pa_simple_write(player, beep.data() + lead, (beep.size() - lead) * 2, &error);
    flash.join();
    next += std::chrono::microseconds(std::int64_t(period * 1e6));
  }
}
