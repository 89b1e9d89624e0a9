#pragma once
// Copies a rectangle of a window or pixmap into memory this process can read:
// through a reused MIT-SHM segment when the server offers it, otherwise
// through a plain GetImage reply.
#include <xcb/xcb.h>

#include <memory>

#include "capture/facility.h"
#include "capture/x11/shm_segment.h"
#include "capture/x11/xcb_handles.h"
#include "lib/core/result.h"

namespace kavio::capture::x11 {

struct GrabArea {
  xcb_drawable_t drawable = XCB_NONE;
  xcb_visualid_t visual = XCB_NONE;  // decides the channel order
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
};

class Grabber {
 public:
  Grabber(xcb_connection_t* connection, bool sharedMemory);

  // The view stays valid until the next grab or the grabber's end.
  Result<ImageView> grab(const GrabArea& area);

 private:
  Result<ImageView> grabShared(const GrabArea& area, ChannelOrder order);
  Result<ImageView> grabThroughSocket(const GrabArea& area, ChannelOrder order);
  Result<ChannelOrder> channelOrder(xcb_visualid_t visual) const;

  xcb_connection_t* connection_;
  bool sharedMemory_;
  // Grown when a bigger picture is asked for, never shrunk: frames of one
  // source have one size, and a new segment costs a round trip and page faults.
  std::unique_ptr<ShmSegment> segment_;
  XcbReply<xcb_get_image_reply_t> lastReply_;
};

}  // namespace kavio::capture::x11
