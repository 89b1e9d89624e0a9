// Recorded time and the frame slots built on it: pauses leave neither a gap
// nor a frozen stretch, and a late frame takes its own slot.
#include <gtest/gtest.h>

#include "recording/frame_schedule.h"
#include "recording/recording_clock.h"
#include "recording/recording_engine.h"

namespace kavio::recording {
namespace {

using namespace std::chrono_literals;

WallTime at(std::chrono::milliseconds ms) { return WallTime{} + 1h + ms; }

struct PauseStep {
  std::chrono::milliseconds pause;
  std::chrono::milliseconds resume;  // 0: still paused
};

struct ClockCase {
  const char* name;
  std::chrono::milliseconds start;
  std::vector<PauseStep> pauses;
  std::chrono::milliseconds when;
  std::optional<std::chrono::milliseconds> recorded;
};

TEST(RecordingClock, RecordedTimeLeavesOutEveryPause) {
  const std::vector<ClockCase> cases = {
      {"running", 1000ms, {}, 4500ms, 3500ms},
      {"before the start", 1000ms, {}, 500ms, std::nullopt},
      {"at the start", 1000ms, {}, 1000ms, 0ms},
      // 10 s recorded, a 30 s pause, 10 s more: 20 s, as the page counts it.
      {"after a pause", 0ms, {{10'000ms, 40'000ms}}, 50'000ms, 20'000ms},
      {"inside a finished pause", 0ms, {{10'000ms, 40'000ms}}, 20'000ms, std::nullopt},
      {"before a later pause", 0ms, {{10'000ms, 40'000ms}}, 9'000ms, 9'000ms},
      {"inside the pause still running", 0ms, {{10'000ms, 0ms}}, 12'000ms, std::nullopt},
      {"before the pause still running", 0ms, {{10'000ms, 0ms}}, 9'999ms, 9'999ms},
      {"two pauses", 0ms, {{1'000ms, 2'000ms}, {3'000ms, 5'000ms}}, 6'000ms, 3'000ms},
      // A start still in the future (the first frame waits for the countdown
      // to leave the screen) and a pause inside that wait push it back.
      {"pause before a future start", 1'000ms, {{500ms, 1'500ms}}, 2'500ms, 500ms},
  };
  for (const ClockCase& c : cases) {
    RecordingClock clock;
    clock.start(at(c.start));
    for (const PauseStep& step : c.pauses) {
      clock.pause(at(step.pause));
      if (step.resume > 0ms) clock.resume(at(step.resume));
    }
    const auto recorded = clock.recordedAt(at(c.when));
    if (c.recorded) {
      ASSERT_TRUE(recorded.has_value()) << c.name;
      EXPECT_EQ(*recorded, Nanoseconds(*c.recorded)) << c.name;
    } else {
      EXPECT_FALSE(recorded.has_value()) << c.name;
    }
  }
}

TEST(RecordingClock, WallTimeOfRecordedTimeSkipsThePauses) {
  RecordingClock clock;
  EXPECT_FALSE(clock.wallTimeOf(0ms).has_value()) << "not started";
  clock.start(at(0ms));
  clock.pause(at(1'000ms));
  EXPECT_FALSE(clock.wallTimeOf(2'000ms).has_value()) << "paused: nothing is due";
  clock.pause(at(1'500ms));  // a second pause press changes nothing
  clock.resume(at(4'000ms));
  EXPECT_EQ(clock.wallTimeOf(2'000ms), at(5'000ms));
  EXPECT_EQ(clock.recordedAt(*clock.wallTimeOf(2'000ms)), Nanoseconds(2'000ms));
}

TEST(FrameSchedule, SlotsAndDueTimesAgree) {
  for (int fps : {24, 25, 30, 60}) {
    FrameSchedule schedule(fps);
    for (std::int64_t index : {0, 1, 2, 29, 30, 1799, 18'000}) {
      EXPECT_EQ(schedule.slotAt(schedule.dueTime(index)), index) << fps << " fps, frame " << index;
      EXPECT_EQ(schedule.slotAt(schedule.dueTime(index) - 1ns), index - 1) << fps << " fps, frame " << index;
    }
  }
}

TEST(FrameSchedule, ALateFrameTakesTheSlotItWasGrabbedIn) {
  FrameSchedule schedule(30);
  struct Case {
    const char* name;
    Nanoseconds grabbed;
    std::int64_t previous;
    std::int64_t index;
  };
  const std::vector<Case> cases = {
      {"the first frame", 0ms, -1, 0},
      {"on time", 34ms, 0, 1},
      // Grabbed 100 ms late: slots 1 and 2 are skipped, the picture before
      // them stays on screen through them.
      {"late", 134ms, 0, 4},
      // A grab that finished early for its slot still moves forward.
      {"early", 40ms, 1, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(schedule.indexFor(c.grabbed, c.previous), c.index) << c.name;
}

TEST(VideoSize, FollowsTheQualityAndKeepsTheAspect) {
  struct Case {
    std::uint32_t width, height;
    int maxWidth, maxHeight;
    int expectedWidth, expectedHeight;
  };
  const std::vector<Case> cases = {
      {1920, 1080, 1920, 1080, 1920, 1080},
      {1920, 1080, 1280, 720, 1280, 720},    // "720p" of a 1080p screen
      {2560, 1440, 1920, 1080, 1920, 1080},
      {3840, 2160, 1280, 720, 1280, 720},
      {1366, 768, 1280, 720, 1280, 720},
      {1920, 1200, 1280, 720, 1152, 720},    // 16:10 fits by its height
      {1000, 3000, 1920, 1080, 360, 1080},   // a tall window
      {800, 600, 1920, 1080, 800, 600},      // never scaled up
      {1281, 721, 1920, 1080, 1282, 722},    // odd sides round to even
      {5120, 1, 1920, 1080, 1920, 2},        // at least two pixels
  };
  for (const Case& c : cases) {
    const VideoSize size = videoSizeFor(c.width, c.height, c.maxWidth, c.maxHeight);
    EXPECT_EQ(size.width, c.expectedWidth) << c.width << "x" << c.height << " within " << c.maxWidth;
    EXPECT_EQ(size.height, c.expectedHeight) << c.width << "x" << c.height << " within " << c.maxWidth;
  }
}

}  // namespace
}  // namespace kavio::recording
