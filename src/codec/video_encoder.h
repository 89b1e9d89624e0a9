#pragma once
// Video encoding behind one small interface, so a hardware encoder (VA-API)
// can sit beside the software one later without touching its callers.
//
// Threading: an encoder belongs to one thread at a time.
//
// The main file of src/codec/ (FFmpeg's encoders, decoders and the WebM
// muxer): includes src/lib/ and FFmpeg; never Qt or X11.
#include <cstdint>
#include <memory>

#include "codec/encoded_stream.h"

namespace kavio::codec {

enum class VideoCodec { vp8, vp9 };

struct VideoEncoderSettings {
  VideoCodec codec = VideoCodec::vp9;
  int width = 0;   // even, at least 2
  int height = 0;  // even, at least 2
  // Timestamps count frames: the encoder's time base is 1/frame_rate.
  int frame_rate = 30;
  std::int64_t bits_per_second = 0;
  // At most this many frames from one keyframe to the next; seeking in the
  // saved file lands on a keyframe, so this bounds a seek's decoding work.
  int keyframe_interval = 60;
  int threads = 2;
  // libvpx's "cpu-used": higher trades picture quality for speed.
  int speed = 8;
  // Encodes as fast as frames arrive, one frame in, one packet out (no
  // look-ahead); what a live recording needs.
  bool realtime = true;
  // Tunes VP9 for screen content (sharp text, flat areas, scrolling).
  bool screen_content = false;
  // libvpx's "static-thresh": blocks that changed less than this are copied
  // from the previous frame without a search, which is most of a desktop.
  // 0 searches every block.
  int static_threshold = 0;
};

class VideoEncoder : public EncodedStream {
 public:
  // Encodes one YUV 4:2:0 frame of the configured size whose pts counts
  // frames; nullptr drains the encoder at the end. Packets go to `onPacket`
  // as they come out, possibly later than their frame.
  virtual Status encode(const AVFrame* frame, const PacketHandler& onPacket) = 0;
};

// libvpx through libavcodec. Fails with a clear text when the codec is
// missing from this FFmpeg or rejects the settings.
Result<std::unique_ptr<VideoEncoder>> openSoftwareVideoEncoder(const VideoEncoderSettings& settings);

}  // namespace kavio::codec
