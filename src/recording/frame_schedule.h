#pragma once
// Constant-rate output: frame n of the file belongs to the slot that starts
// at n / fps of recorded time. A picture is stamped with the slot in which it
// was grabbed, so its timestamp says when the screen looked like that. When
// grabbing and encoding fall behind, the slots they missed get no frame of
// their own: the picture before them stays on screen through them, exactly
// what a repeated frame would show, without the cost of encoding it again.
// Nothing is ever queued: the next picture is always the newest one.
#include <algorithm>
#include <cstdint>

#include "recording/recording_clock.h"

namespace kavio::recording {

class FrameSchedule {
 public:
  explicit FrameSchedule(int framesPerSecond) : fps_(framesPerSecond) {}

  int framesPerSecond() const { return fps_; }

  // Recorded time at which frame `index` is due.
  Nanoseconds dueTime(std::int64_t index) const {
    return Nanoseconds{(index * kNanosecondsPerSecond + fps_ - 1) / fps_};
  }

  // The slot that recorded time `recorded` falls into.
  std::int64_t slotAt(Nanoseconds recorded) const {
    const std::int64_t scaled = recorded.count() * fps_;
    return scaled / kNanosecondsPerSecond - (scaled % kNanosecondsPerSecond < 0 ? 1 : 0);
  }

  // The index of a picture grabbed at `recorded` when `previous` was the
  // last frame written (-1 before the first): its own slot, but never one
  // already taken, so timestamps always increase.
  std::int64_t indexFor(Nanoseconds recorded, std::int64_t previous) const {
    return std::max(slotAt(recorded), previous + 1);
  }

 private:
  static constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
  int fps_;
};

}  // namespace kavio::recording
