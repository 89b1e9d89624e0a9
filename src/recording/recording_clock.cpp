/*
 * Keeps the start, the finished pauses and an open pause behind one mutex. It turns wall time into
 * recorded time by subtracting every pause that ended before it.
 */
#include "recording/recording_clock.h"

namespace kavio::recording {

void RecordingClock::start(WallTime startAt) {
  std::lock_guard lock(mutex_);
  start_ = startAt;
  pauses_.clear();
  pausedAt_.reset();
}

void RecordingClock::pause(WallTime now) {
  std::lock_guard lock(mutex_);
  // A pause before start() is ignored.
  if (start_ && !pausedAt_) pausedAt_ = now;
}

void RecordingClock::resume(WallTime now) {
  std::lock_guard lock(mutex_);
  if (!pausedAt_) return;
  pauses_.push_back({*pausedAt_, now});
  pausedAt_.reset();
}

bool RecordingClock::started() const {
  std::lock_guard lock(mutex_);
  return start_.has_value();
}

bool RecordingClock::paused() const {
  std::lock_guard lock(mutex_);
  return pausedAt_.has_value();
}

// The caller holds the mutex. Sums the pauses that ended by `when`, and flags `when` falling
// inside a completed or still-open pause.
Nanoseconds RecordingClock::pausedBefore(WallTime when, bool& inside) const {
  Nanoseconds total{0};
  inside = false;
  for (const Pause& pause : pauses_) {
    if (when >= pause.to) {
      total += pause.to - pause.from;
    } else if (when >= pause.from) {
      inside = true;
    }
  }
  if (pausedAt_ && when >= *pausedAt_) inside = true;
  return total;
}

std::optional<Nanoseconds> RecordingClock::recordedAt(WallTime when) const {
  std::lock_guard lock(mutex_);
  if (!start_) return std::nullopt;
  bool inside = false;
  const Nanoseconds paused = pausedBefore(when, inside);
  if (inside) return std::nullopt;
  // With the start at 0 s and one pause from 10 s to 15 s, 20 s gives 20 − 0 − 5 = 15 s; 12 s lies
  // inside the pause and returned nothing above.
  const Nanoseconds recorded = when - *start_ - paused;
  if (recorded < Nanoseconds{0}) return std::nullopt;
  return recorded;
}

std::optional<WallTime> RecordingClock::wallTimeOf(Nanoseconds recorded) const {
  std::lock_guard lock(mutex_);
  if (!start_ || pausedAt_) return std::nullopt;
  Nanoseconds paused{0};
  for (const Pause& pause : pauses_) paused += pause.to - pause.from;
  return *start_ + paused + recorded;
}

}  // namespace kavio::recording
