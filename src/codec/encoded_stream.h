#pragma once
// What an encoder tells the muxer about its stream, and how it hands over
// its packets.
#include <functional>

#include "codec/av_handles.h"
#include "lib/core/result.h"

namespace kavio::codec {

// Receives each packet as the encoder makes it, timestamps in the encoder's
// time base. The handler may move the packet's data out (av_packet_move_ref);
// an error stops the encoder's call and is returned from it.
using PacketHandler = std::function<Status(AVPacket& packet)>;

class EncodedStream {
 public:
  virtual ~EncodedStream() = default;
  // The codec, its size or sample layout and its private data (extradata),
  // as the container must declare them.
  virtual const AVCodecParameters& parameters() const = 0;
  virtual AVRational timeBase() const = 0;
};

}  // namespace kavio::codec
