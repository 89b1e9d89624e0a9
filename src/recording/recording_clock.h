#pragma once
// Recorded time: monotonic wall time since the start minus every pause, so
// the file has neither a gap nor a frozen stretch where the user paused.
// The page keeps the same arithmetic for the elapsed time it shows and for
// its chapter marks, so both agree on what "10 s into the recording" means.
//
// Threading: every method locks; the command thread starts, pauses and
// resumes while the recording worker and the audio thread read.
#include <chrono>
#include <mutex>
#include <optional>
#include <vector>

namespace kavio::recording {

using WallTime = std::chrono::steady_clock::time_point;
using Nanoseconds = std::chrono::nanoseconds;

class RecordingClock {
 public:
  // `startAt` may lie in the future: recorded time is negative until then,
  // and a pause before it counts like any other.
  void start(WallTime startAt);
  // Both ignore a repeated call (a second pause, a resume while running).
  void pause(WallTime now);
  void resume(WallTime now);

  bool started() const;
  bool paused() const;
  // Recorded time at wall time `when`, which may lie in the past (audio is
  // stamped when it was captured, not when it arrived). Nothing before the
  // start and nothing inside a pause: what happened then is not recorded.
  std::optional<Nanoseconds> recordedAt(WallTime when) const;
  // The wall time at which recorded time reaches `recorded` if no further
  // pause comes; nothing while paused or before the start.
  std::optional<WallTime> wallTimeOf(Nanoseconds recorded) const;

 private:
  struct Pause {
    WallTime from;
    WallTime to;
  };
  Nanoseconds pausedBefore(WallTime when, bool& inside) const;

  mutable std::mutex mutex_;
  std::optional<WallTime> start_;
  std::vector<Pause> pauses_;  // completed ones, in order
  std::optional<WallTime> pausedAt_;
};

}  // namespace kavio::recording
