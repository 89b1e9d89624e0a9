#pragma once
// Decodes and composes the output frames ahead of the encoder, on a thread
// of their own: the encoder then works on one frame while the next is being
// decoded and drawn, so both cores stay busy. At most two frames wait.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "codec/video_decoder.h"
#include "export/edit_timeline.h"
#include "export/frame_compositor.h"

namespace kavio::exporter {

class ComposedFrames {
 public:
  // Frames 0 to count - 1 at `rate` per second of output; all references
  // must outlive this object.
  ComposedFrames(codec::VideoDecoder& source, FrameCompositor& compositor, const EditTimeline& timeline, Size size,
                 int rate, std::int64_t count);
  // Stops the thread (mid-frame work finishes first) and waits for it.
  ~ComposedFrames();
  ComposedFrames(const ComposedFrames&) = delete;
  ComposedFrames& operator=(const ComposedFrames&) = delete;

  // The next frame, its pts its number; waits for it. Null after the last.
  Result<FrameHandle> next();

 private:
  void produce();

  codec::VideoDecoder& source_;
  FrameCompositor& compositor_;
  const EditTimeline& timeline_;
  Size size_;
  int rate_;
  std::int64_t count_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<FrameHandle> ready_;
  std::optional<Error> failure_;
  bool finished_ = false;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace kavio::exporter
