#pragma once
// A System V shared-memory segment attached to the X server, into which the
// server writes grabbed pictures without sending them through the socket.
#include <xcb/shm.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "lib/core/result.h"

namespace kavio::capture::x11 {

class ShmSegment {
 public:
  // Private to this process and the server (mode 0600, never readable by
  // other users) and marked for removal as soon as the server has attached
  // it, so a crash cannot leak it.
  static Result<std::unique_ptr<ShmSegment>> create(xcb_connection_t* connection, std::size_t size);
  ~ShmSegment();
  ShmSegment(const ShmSegment&) = delete;
  ShmSegment& operator=(const ShmSegment&) = delete;

  xcb_shm_seg_t id() const { return segment_; }
  const std::uint8_t* data() const { return memory_; }
  std::size_t size() const { return size_; }

 private:
  ShmSegment(xcb_connection_t* connection, xcb_shm_seg_t segment, std::uint8_t* memory, std::size_t size)
      : connection_(connection), segment_(segment), memory_(memory), size_(size) {}

  xcb_connection_t* connection_;
  xcb_shm_seg_t segment_;
  std::uint8_t* memory_;
  std::size_t size_;
};

}  // namespace kavio::capture::x11
