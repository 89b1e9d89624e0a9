// Keeps an X screen busy with desktop-like content that changes every frame:
// a full-screen window onto which a textured picture twice the screen's
// width scrolls sideways, 30 times a second (the capture rate). The texture mixes flat panels,
// text-like strokes, gradients and photo-like noise, so JPEG sizes and
// encoding times resemble a real desktop rather than a flat colour.
// Runs until killed.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include "busy_texture.h"

int main() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    std::fprintf(stderr, "screen_painter: cannot connect to the X display\n");
    return 1;
  }
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const int width = screen->width_in_pixels, height = screen->height_in_pixels;

  const xcb_window_t window = xcb_generate_id(connection);
  const std::uint32_t windowValues[] = {screen->black_pixel, 1};
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, width, height, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT,
                    windowValues);
  const xcb_pixmap_t texture = xcb_generate_id(connection);
  xcb_create_pixmap(connection, screen->root_depth, texture, screen->root, 2 * width, height);
  const xcb_gcontext_t gc = xcb_generate_id(connection);
  xcb_create_gc(connection, gc, texture, 0, nullptr);

  const std::vector<std::uint32_t> pixels = kavio::bench::makeTexture(2 * width, height);
  constexpr int kRowsPerRequest = 32;  // keeps each request far below the size limit
  for (int y = 0; y < height; y += kRowsPerRequest) {
    const int rows = std::min(kRowsPerRequest, height - y);
    xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, texture, gc, 2 * width, rows, 0, y, 0, screen->root_depth,
                  std::uint32_t(2 * width * rows * 4),
                  reinterpret_cast<const std::uint8_t*>(pixels.data() + std::size_t(y) * 2 * width));
  }
  xcb_map_window(connection, window);
  xcb_flush(connection);

  auto next = std::chrono::steady_clock::now();
  for (std::uint32_t tick = 0; !xcb_connection_has_error(connection); ++tick) {
    const int offset = int((tick * kavio::bench::kScrollPerFrame) % std::uint32_t(width));
    xcb_copy_area(connection, texture, window, gc, std::int16_t(offset), 0, 0, 0, width, height);
    xcb_flush(connection);
    next += std::chrono::milliseconds(33);
    std::this_thread::sleep_until(next);
  }
  return 0;
}
