#pragma once
// The pictures of a media file's video stream, asked for by time: what a
// player shows at that moment. Reading forward decodes on; a jump back, or
// far enough ahead to pass a keyframe, seeks to the keyframe before it and
// decodes up to the wanted picture, so any time gives its exact picture.
//
// Threading: a decoder belongs to one thread at a time (libavcodec may use
// its own threads inside).
#include <filesystem>
#include <memory>

#include "codec/av_handles.h"
#include "lib/core/result.h"

namespace kavio::codec {

struct VideoDecoderSettings {
  // libavcodec's decoding threads; 1 decodes on the caller's thread only.
  int threads = 2;
};

class VideoDecoder {
 public:
  // Opens the file's best video stream. Fails with a clear text when the file
  // cannot be read or has no decodable video.
  static Result<std::unique_ptr<VideoDecoder>> open(const std::filesystem::path& file,
                                                    const VideoDecoderSettings& settings = {});
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // The YUV matrix the pictures were encoded with, BT.709 or BT.601. A file
  // that does not say is taken as BT.601, as the webview shows it.
  AVColorSpace colorMatrix() const { return color_matrix_; }
  bool fullRange() const { return full_range_; }

  // The picture on screen at `seconds`: the last one whose timestamp is not
  // after it (timestamps of a millisecond container may round up by half a
  // millisecond, which counts as on time), or the first picture for a time
  // before it, or the last for a time past the end. Always YUV 4:2:0 at the
  // stream's size. The picture stays valid until the next call.
  Result<const AVFrame*> pictureAt(double seconds);

 private:
  struct Parts;
  explicit VideoDecoder(std::unique_ptr<Parts> parts);
  Status seekTo(double seconds);
  // Decodes the picture after the current one into next_; false at the end.
  Result<bool> decodeNext();
  bool keyframeBetween(double after, double upTo) const;
  double timeOf(const AVFrame& frame) const;

  std::unique_ptr<Parts> parts_;
  int width_ = 0;
  int height_ = 0;
  AVColorSpace color_matrix_ = AVCOL_SPC_BT709;
  bool full_range_ = false;
  FrameHandle current_;
  FrameHandle next_;
  bool ended_ = false;
};

}  // namespace kavio::codec
