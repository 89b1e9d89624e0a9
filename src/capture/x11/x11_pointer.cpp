/*
 * Reads the cursor through XFixes and returns its picture placed relative to a grabbed area. The
 * converted picture is cached by cursor serial, so while the cursor is unchanged a call costs only
 * the image request.
 */
#include "capture/x11/x11_pointer.h"

#include <xcb/xfixes.h>

#include <algorithm>

#include "capture/x11/xcb_handles.h"

namespace kavio::capture::x11 {

bool PointerReader::supported(xcb_connection_t* connection) {
  const xcb_query_extension_reply_t* data = xcb_get_extension_data(connection, &xcb_xfixes_id);
  if (data == nullptr || !data->present) return false;
  // Cursor images arrived with XFixes 2; the version must be asked for
  // before any other XFixes request.
  auto version = waitReply(connection, xcb_xfixes_query_version_reply, xcb_xfixes_query_version(connection, 4, 0));
  return version && version->major_version >= 2;
}

std::optional<PointerImage> PointerReader::over(const ScreenArea& area) {
  auto cursor =
      waitReply(connection_, xcb_xfixes_get_cursor_image_reply, xcb_xfixes_get_cursor_image(connection_));
  if (!cursor || cursor->width == 0 || cursor->height == 0) return std::nullopt;
  // Hot spot position relative to the area: a cursor at 1100,400 over an area at 1000,300 gives
  // 100,100.
  const int x = cursor->x - area.x;
  const int y = cursor->y - area.y;
  if (x < 0 || y < 0 || x >= area.width || y >= area.height) return std::nullopt;

  // Converts when the serial has changed, or when nothing has been converted yet, since serial_
  // starts at 0.
  if (cursor->cursor_serial != serial_ || picture_.pixels.empty()) {
    // Premultiplied ARGB words, one per pixel, to straight RGBA bytes.
    const std::uint32_t* words = xcb_xfixes_get_cursor_image_cursor_image(cursor.get());
    picture_ = RgbaImage{cursor->width, cursor->height, ChannelOrder::rgba, {}};
    picture_.pixels.resize(std::size_t(cursor->width) * cursor->height * 4);
    for (std::size_t i = 0; i < std::size_t(cursor->width) * cursor->height; ++i) {
      const std::uint32_t word = words[i];
      const std::uint32_t alpha = word >> 24;
      auto straight = [&](int shift) -> std::uint8_t {
        if (alpha == 0) return 0;
        // Undoes premultiplication: a channel of 64 with alpha 128 becomes 64×255/128 = 127. min
        // keeps any channel larger than its alpha within a byte.
        return std::uint8_t(std::min<std::uint32_t>(255, ((word >> shift) & 0xFF) * 255 / alpha));
      };
      std::uint8_t* out = &picture_.pixels[i * 4];
      out[0] = straight(16);
      out[1] = straight(8);
      out[2] = straight(0);
      out[3] = std::uint8_t(alpha);
    }
    serial_ = cursor->cursor_serial;
  }
  // Returns the picture's top-left relative to the area, which is the hot spot position minus the
  // hot-spot offset.
  return PointerImage{x - cursor->xhot, y - cursor->yhot, serial_, picture_};
}

}  // namespace kavio::capture::x11
