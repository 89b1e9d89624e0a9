#include "export/composed_frames.h"

#include <array>

namespace kavio::exporter {
namespace {

// Frames composed ahead of the encoder: one to hand over while the next is
// drawn, and one more to ride out a slow frame (a seek, a keyframe); more
// only hold memory, since decoding and composing outpace the encoder.
constexpr std::size_t kAhead = 2;

}  // namespace

ComposedFrames::ComposedFrames(codec::VideoDecoder& source, FrameCompositor& compositor, const EditTimeline& timeline,
                               Size size, int rate, std::int64_t count)
    : source_(source), compositor_(compositor), timeline_(timeline), size_(size), rate_(rate), count_(count) {
  worker_ = std::thread([this] { produce(); });
}

ComposedFrames::~ComposedFrames() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

void ComposedFrames::produce() {
  auto finish = [&](std::optional<Error> failure) {
    std::lock_guard lock(mutex_);
    failure_ = std::move(failure);
    finished_ = true;
    changed_.notify_all();
  };
  // Frames are drawn into these in turn; one the encoder still holds is
  // replaced by a fresh buffer when it is made writable.
  std::array<FrameHandle, kAhead + 2> canvases;
  for (auto& canvas : canvases) {
    auto made = makeYuvFrame(size_.width, size_.height);
    if (!made) return finish(std::move(made).takeError());
    canvas = std::move(*made);
  }
  for (std::int64_t index = 0; index < count_; ++index) {
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stopping_ || ready_.size() < kAhead; });
      if (stopping_) return;
    }
    const EditTimeline::Moment moment = timeline_.at(static_cast<double>(index) / rate_);
    auto picture = source_.pictureAt(moment.source_seconds);
    if (!picture) return finish(std::move(picture).takeError());
    AVFrame& canvas = *canvases[static_cast<std::size_t>(index) % canvases.size()];
    if (Status drawn = compositor_.compose(**picture, moment.segment, moment.source_seconds, canvas); !drawn) {
      return finish(std::move(drawn).takeError());
    }
    canvas.pts = index;
    FrameHandle handed = codec::makeFrame();
    if (int code = av_frame_ref(handed.get(), &canvas); code < 0) {
      return finish(fail(codec::avErrorText("Could not hand over a video frame", code)));
    }
    std::lock_guard lock(mutex_);
    ready_.push_back(std::move(handed));
    changed_.notify_all();
  }
  finish(std::nullopt);
}

Result<FrameHandle> ComposedFrames::next() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return !ready_.empty() || finished_; });
  if (!ready_.empty()) {
    FrameHandle frame = std::move(ready_.front());
    ready_.pop_front();
    changed_.notify_all();
    return frame;
  }
  if (failure_) return *failure_;
  return FrameHandle();
}

}  // namespace kavio::exporter
