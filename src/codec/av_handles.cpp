/*
 * Allocates FFmpeg frames and packets behind owning handles, turning a failed allocation into
 * std::bad_alloc, and turns FFmpeg error codes into readable text.
 */
#include "codec/av_handles.h"

#include <new>

extern "C" {
#include <libavutil/error.h>
}

namespace kavio::codec {

FrameHandle makeFrame() {
  FrameHandle frame(av_frame_alloc());
  if (!frame) throw std::bad_alloc();
  return frame;
}

PacketHandle makePacket() {
  PacketHandle packet(av_packet_alloc());
  if (!packet) throw std::bad_alloc();
  return packet;
}

std::string avErrorText(const std::string& what, int code) {
  // Zero-filled, so the text stays terminated whatever av_strerror writes into it.
  char description[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, description, sizeof description);
  return what + ": " + description;
}

}  // namespace kavio::codec
