// The host's export renderer end to end: a recording made here goes through
// an edit into a new WebM, which FFmpeg's own decoders read back.
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/export_render.h"
#include "lib/store/posix_file.h"
#include "numbered_recording.h"

namespace kavio::exporter {
namespace {

namespace fs = std::filesystem;
using codec::testing::readFrames;
using codec::testing::readSound;
using testing::numberShown;

// The suite shares one temporary folder and one numbered recording, made once for all tests; every
// render writes a new file beside it, and the whole folder is deleted after the last test.
class ExportRender : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string pattern = (fs::temp_directory_path() / "kavio-export-render-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in the buffer itself, so pattern holds the created
    // folder's name only after this call succeeds.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    testing::writeNumberedRecording(folder_ / "numbered.webm", {});
  }
  static void TearDownTestSuite() { fs::remove_all(folder_); }

  // Segments are source-second ranges in play order; the output is fixed at 320×180, 30 frames per
  // second, VP8, so one output second is 30 frames.
  static ExportRequest requestFor(std::vector<Segment> segments, double speed = 1) {
    ExportRequest request;
    request.source = (folder_ / "numbered.webm").string();
    request.folder = folder_.string();
    request.id = "export-1";
    request.name = "Edited";
    request.segments = std::move(segments);
    request.speed = speed;
    request.output = {.width = 320, .height = 180, .frame_rate = 30, .bits_per_second = 1'000'000,
                      .codecs = {codec::VideoCodec::vp8}};
    return request;
  }

  // Renders into a new file of the folder and returns its path.
  static Result<fs::path> render(const ExportRequest& request, const RenderControl& control = {}) {
    // Shared by every test in the suite, this counter gives out-0.webm, out-1.webm and so on, so
    // no render overwrites an earlier one.
    static int count = 0;
    fs::path file = folder_ / ("out-" + std::to_string(count++) + ".webm");
    store::FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    auto rendered = renderExport(request, {}, fd.get(), control, {.speed = 8, .realtime = true, .threads = 1});
    // On failure, the renderer's error text is passed on in place of a path.
    if (!rendered) return std::move(rendered).takeError();
    return file;
  }

  static fs::path folder_;
};

fs::path ExportRender::folder_;

// Half-open, so range(30, 90, 2) gives 30, 32, …, 88: thirty numbers.
std::vector<int> range(int from, int to, int step = 1) {
  std::vector<int> numbers;
  for (int n = from; n < to; n += step) numbers.push_back(n);
  return numbers;
}

std::vector<int> concat(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Each source frame shows its own number, and the source runs at 30 frames per second, so source
// second s is frame 30·s. For the first case, 3.5–5 s gives frames 105–149 and 0–2 s gives 0–59:
// 105 frames in all.
TEST_F(ExportRender, EveryOutputFrameIsTheSourceFrameOfItsMoment) {
  struct Case {
    const char* what;
    std::vector<Segment> segments;
    double speed;
    std::vector<int> expected;
  };
  std::vector<int> twice;
  // Builds 0,0,1,1,…,29,29: one source second at half speed lasts two output seconds, 60 frames.
  for (int n = 0; n < 30; ++n) twice.insert(twice.end(), {n, n});
  const Case cases[] = {
      // 0-5 s split at 2 and 3.5, the middle piece deleted, the last moved first.
      {"split, delete and reorder", {{3.5, 5}, {0, 2}}, 1, concat(range(105, 150), range(0, 60))},
      {"touching segments play straight through the cut", {{0, 2}, {2, 4}}, 1, range(0, 120)},
      {"a cut gap leaves out exactly the removed frames", {{0, 1}, {2, 3}}, 1, concat(range(0, 30), range(60, 90))},
      {"double speed shows every other frame", {{1, 3}}, 2, range(30, 90, 2)},
      {"half speed shows each frame twice", {{0, 1}}, 0.5, twice},
  };
  for (const Case& c : cases) {
    auto file = render(requestFor(c.segments, c.speed));
    ASSERT_TRUE(file) << c.what << ": " << file.error();
    std::vector<int> shown;
    for (const auto& frame : readFrames(*file)) shown.push_back(numberShown(frame));
    EXPECT_EQ(shown, c.expected) << c.what;
  }
}

// The recording's tone changes with source time, so the pitch heard in an output window tells
// which source moment it came from. Each window keeps about 0.1–0.2 s clear of segment joins.
TEST_F(ExportRender, SoundFollowsTheSegmentsInOrderAndTheSpeedWithItsPitch) {
  struct Case {
    const char* what;
    std::vector<Segment> segments;
    double speed;
    // Output second ranges and the source second whose pitch they carry.
    std::vector<std::pair<double, double>> windows;
    double length;
  };
  const Case cases[] = {
      {"reordered segments", {{3, 4}, {0, 2}}, 1, {{0.2, 0.8}, {1.2, 1.8}, {2.2, 2.8}}, 3},
      {"double speed keeps the pitch", {{1, 5}}, 2, {{0.1, 0.4}, {0.6, 0.9}, {1.1, 1.4}, {1.6, 1.9}}, 2},
  };
  for (const Case& c : cases) {
    auto file = render(requestFor(c.segments, c.speed));
    ASSERT_TRUE(file) << c.what << ": " << file.error();
    auto sound = readSound(*file);
    ASSERT_TRUE(sound) << c.what;
    // Samples are interleaved, so their count divided by the channels gives sample frames;
    // dividing by the rate gives seconds. Reordered: 1 + 2 = 3 s; double speed: 4 source seconds ÷
    // 2 = 2 s.
    EXPECT_NEAR(static_cast<double>(sound->samples.size() / sound->channels) / sound->sample_rate, c.length, 0.03)
        << c.what;
    for (const auto& [from, to] : c.windows) {
      // Where this output moment lies in the source.
      double edited = from * c.speed;
      double source = 0;
      for (const Segment& segment : c.segments) {
        if (edited < segment.end - segment.start) {
          source = segment.start + edited;
          break;
        }
        edited -= segment.end - segment.start;
      }
      EXPECT_NEAR(testing::pitchHz(*sound, from, to), testing::toneHzAt(source), 12) << c.what << " at " << from;
    }
  }
}

TEST_F(ExportRender, VolumeAndFadesShapeTheSound) {
  // EXPECT rather than ASSERT is needed because this lambda returns a value; on a failed render it
  // measures 0, which the checks after it then catch.
  auto levelOf = [&](SoundSettings sound, double from, double to) {
    ExportRequest request = requestFor({{0, 4}});
    request.sound = sound;
    auto file = render(request);
    EXPECT_TRUE(file) << file.error();
    auto decoded = readSound(*file);
    EXPECT_TRUE(decoded);
    return decoded ? testing::rmsLevel(*decoded, from, to) : 0.0;
  };
  // The 1–3 s window keeps clear of any fade in the 4 s output, so this is the level the other
  // settings are measured against.
  const double full = levelOf({}, 1, 3);
  ASSERT_GT(full, 0.15);
  const double fifth = levelOf({.volume = 0.2}, 1, 3);
  // A volume of 0.2 is 20·log10(0.2) ≈ −14 dB.
  EXPECT_NEAR(20 * std::log10(fifth / full), -14.0, 0.5);
  // Normalise lifts by 15 % but never above full gain.
  EXPECT_NEAR(levelOf({.volume = 0.5, .normalize = true}, 1, 3) / full, 0.575, 0.02);
  // 2 × 1.15 would exceed full gain, so the level stays at 1.0.
  EXPECT_NEAR(levelOf({.volume = 2, .normalize = true}, 1, 3) / full, 1.0, 0.02);

  const SoundSettings fadeOut{.fade_out = 2};
  // A 2 s fade-out on a 4 s output starts at 2 s: before that the level is full, at 3 s it is
  // about half, and in the last 40 ms it is near zero.
  EXPECT_NEAR(levelOf(fadeOut, 1, 1.9) / full, 1.0, 0.03);
  EXPECT_NEAR(levelOf(fadeOut, 2.9, 3.1) / full, 0.5, 0.06);
  EXPECT_LT(levelOf(fadeOut, 3.96, 4.0) / full, 0.02) << "the fade ends in silence";
  const SoundSettings fadeIn{.fade_in = 2};
  // A 2 s fade-in starts near silence and is at full level from 2 s on.
  EXPECT_LT(levelOf(fadeIn, 0.0, 0.04) / full, 0.02);
  EXPECT_NEAR(levelOf(fadeIn, 2.1, 3.9) / full, 1.0, 0.03);
}

TEST_F(ExportRender, AMutedEditOrASilentRecordingHasNoSoundTrack) {
  ExportRequest muted = requestFor({{0, 2}});
  muted.sound.muted = true;
  auto file = render(muted);
  ASSERT_TRUE(file) << file.error();
  EXPECT_FALSE(readSound(*file));
  // Muting drops only the sound: 2 s at 30 frames per second is still 60 frames.
  EXPECT_EQ(readFrames(*file).size(), 60u);

  const fs::path silent = folder_ / "silent.webm";
  testing::writeNumberedRecording(silent, {.frames = 60, .sound = false});
  ExportRequest fromSilent = requestFor({{0, 2}});
  fromSilent.source = silent.string();
  auto silentFile = render(fromSilent);
  ASSERT_TRUE(silentFile) << silentFile.error();
  EXPECT_FALSE(readSound(*silentFile));
  EXPECT_EQ(readFrames(*silentFile).size(), 60u);
}

TEST_F(ExportRender, StopsWhenCancelledAndRefusesWhatItCannotDecode) {
  int frames = 0;
  // Progress is counted once per frame, and cancellation is asked after that; exactly 10 reports
  // means rendering stopped as soon as it was cancelled.
  auto cancelled = render(requestFor({{0, 4}}), {.progress = [&](double) { ++frames; }, .cancelled = [&] { return frames >= 10; }});
  ASSERT_FALSE(cancelled);
  EXPECT_EQ(cancelled.error(), kCancelledText);
  EXPECT_EQ(frames, 10);

  const fs::path garbage = folder_ / "garbage.webm";
  {
    store::FileDescriptor fd(::open(garbage.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    // A buffer of one repeated byte, which is no media container.
    const std::vector<std::uint8_t> noise(4096, 0x5a);
    ASSERT_TRUE(store::writeAllAt(fd, 0, noise));
  }
  ExportRequest broken = requestFor({{0, 1}});
  broken.source = garbage.string();
  // An unreadable source is refused with an error, not rendered.
  EXPECT_FALSE(render(broken));
}

TEST_F(ExportRender, AFailureWhileDecodingMidwayEndsTheRenderWithItsReason) {
  // Decoding and composing run ahead of the encoder; the failure must still
  // reach the caller, after the frames before it and none beyond.
  const fs::path shrinking = folder_ / "shrinking.webm";
  // Ninety frames, which change size from frame 45 on.
  testing::writeNumberedRecording(shrinking, {.frames = 90, .shrink_from = 45});
  ExportRequest request = requestFor({{0, 3}});
  request.source = shrinking.string();
  int frames = 0;
  auto failed = render(request, {.progress = [&](double) { ++frames; }});
  ASSERT_FALSE(failed);
  EXPECT_NE(failed.error().find("changes its picture size"), std::string::npos) << failed.error();
  // More than 30 reports shows that frames before the change were delivered; at most 45 shows none
  // at or after it were.
  EXPECT_GT(frames, 30);
  EXPECT_LE(frames, 45);
}

TEST_F(ExportRender, ProgressRisesToOne) {
  std::vector<double> reports;
  auto file = render(requestFor({{0, 1}}), {.progress = [&](double p) { reports.push_back(p); }});
  ASSERT_TRUE(file) << file.error();
  // One second at 30 frames per second gives one report per output frame, rising without a step
  // back and ending at exactly 1.
  ASSERT_EQ(reports.size(), 30u);
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
  EXPECT_DOUBLE_EQ(reports.back(), 1.0);
}

}  // namespace
}  // namespace kavio::exporter
