/*
 * Copies a rectangle of a drawable into process memory as 4-byte pixels, taking the channel order
 * from the drawable's visual. grab tries MIT-SHM first. If the first segment cannot be made, it
 * switches to GetImage for every later grab. The returned view points into segment_ or lastReply_,
 * and the next grab reuses or replaces that memory.
 */
#include "capture/x11/x11_grabber.h"

#include <xcb/shm.h>

#include <string>

namespace kavio::capture::x11 {
namespace {

// A plane mask that keeps every bit of each pixel.
constexpr std::uint32_t kAllPlanes = ~0u;

std::string grabFailure(const XcbError& error) {
  // Maps the X error code of a failed image request to the text the caller shows. No error at all
  // gets the generic refusal.
  if (error && error->error_code == XCB_MATCH) return "the area is not visible on the screen";
  if (error && (error->error_code == XCB_WINDOW || error->error_code == XCB_DRAWABLE))
    return "the window no longer exists";
  return "the X server refused the grab";
}

// Depths 24 and 32 are stored as 32 bits per pixel on every server we meet;
// anything else (8- or 16-bit screens) is refused rather than misread.
bool fourBytesPerPixel(const xcb_setup_t* setup, std::uint8_t depth) {
  for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
    if (it.data->depth == depth) return it.data->bits_per_pixel == 32 && it.data->scanline_pad == 32;
  return false;
}

}  // namespace

Grabber::Grabber(xcb_connection_t* connection, bool sharedMemory)
    : connection_(connection), sharedMemory_(sharedMemory) {}

Result<ChannelOrder> Grabber::channelOrder(xcb_visualid_t visual) const {
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  // Only LSB-first images are read, because the masks below are turned into byte positions in that
  // order. Red mask 0xff0000 puts red in byte 2 of each word, so the bytes run B, G, R, then the
  // fourth byte: bgra.
  if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return fail("unsupported pixel format: MSB-first images");
  for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen))
    for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem; xcb_depth_next(&depth))
      for (auto type = xcb_depth_visuals_iterator(depth.data); type.rem; xcb_visualtype_next(&type)) {
        if (type.data->visual_id != visual) continue;
        const xcb_visualtype_t& v = *type.data;
        // break leaves only this depth's visual list. Unless the id appears again under another
        // depth, the call ends at the unknown-visual failure.
        if (!fourBytesPerPixel(setup, depth.data->depth)) break;
        if (v.red_mask == 0xff0000 && v.green_mask == 0xff00 && v.blue_mask == 0xff) return ChannelOrder::bgra;
        if (v.red_mask == 0xff && v.green_mask == 0xff00 && v.blue_mask == 0xff0000) return ChannelOrder::rgba;
        return fail("unsupported pixel format: depth " + std::to_string(depth.data->depth));
      }
  return fail("unsupported pixel format: unknown visual");
}

Result<ImageView> Grabber::grab(const GrabArea& area) {
  if (area.width == 0 || area.height == 0) return fail("the area is empty");
  auto order = channelOrder(area.visual);
  if (!order) return std::move(order).takeError();
  if (sharedMemory_) {
    auto shared = grabShared(area, *order);
    // Once a segment exists, a failure belongs to the grab itself (for example a vanished window)
    // and is returned as it is. Only failing to create the very first segment switches to the
    // socket.
    if (shared || segment_) return shared;
    // The segment could not be set up (e.g. a display on another machine):
    // every later grab goes through the socket.
    sharedMemory_ = false;
  }
  return grabThroughSocket(area, *order);
}

Result<ImageView> Grabber::grabShared(const GrabArea& area, ChannelOrder order) {
  // Four bytes per pixel: 1920×1080 needs 8,294,400 bytes.
  const std::size_t bytes = std::size_t{area.width} * area.height * 4;
  if (!segment_ || segment_->size() < bytes) {
    // The old segment is released before a larger one is created. If creation fails, segment_
    // stays empty.
    segment_.reset();
    auto created = ShmSegment::create(connection_, bytes);
    if (!created) return std::move(created).takeError();
    segment_ = std::move(*created);
  }
  XcbError error;
  auto reply = waitReply(connection_, xcb_shm_get_image_reply,
                         xcb_shm_get_image(connection_, area.drawable, area.x, area.y, area.width, area.height,
                                           kAllPlanes, XCB_IMAGE_FORMAT_Z_PIXMAP, segment_->id(), 0),
                         &error);
  if (!reply) return fail(grabFailure(error));
  if (reply->size < bytes) return fail("the X server sent a short picture");
  // The stride is exactly width×4 because fourBytesPerPixel required a 32-bit scanline pad, so
  // rows carry no padding.
  return ImageView{segment_->data(), area.width, area.height, std::size_t{area.width} * 4, order};
}

Result<ImageView> Grabber::grabThroughSocket(const GrabArea& area, ChannelOrder order) {
  // Drops the previous reply first, which ends any view from an earlier socket grab.
  lastReply_.reset();
  XcbError error;
  lastReply_ = waitReply(connection_, xcb_get_image_reply,
                         xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, area.drawable, area.x, area.y,
                                       area.width, area.height, kAllPlanes),
                         &error);
  if (!lastReply_) return fail(grabFailure(error));
  // Compared against the reply's data length so a short answer is never read past its end.
  const std::size_t bytes = std::size_t{area.width} * area.height * 4;
  if (static_cast<std::size_t>(xcb_get_image_data_length(lastReply_.get())) < bytes)
    return fail("the X server sent a short picture");
  return ImageView{xcb_get_image_data(lastReply_.get()), area.width, area.height, std::size_t{area.width} * 4, order};
}

}  // namespace kavio::capture::x11
