// The engine end to end against a scripted screen and generated sound,
// writing real files that FFmpeg reads back: timestamps from the clock,
// pauses without gaps, late frames, sound in step with the picture, and the
// ways a recording ends by itself without losing what it wrote.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "codec/media_reader.h"
#include "decoded_audio.h"
#include "encoded_pictures.h"
#include "scripted_screen.h"
#include "recording/frame_schedule.h"
#include "recording/recording_engine.h"

namespace kavio::recording {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::kWindow;
using testing::ScreenScript;
using testing::ScriptedFacility;
// Used for every request here, and by videoSlots to turn millisecond timestamps back into slots.
constexpr int kFps = 30;
// A sound device in real time: 10 ms chunks of 48 kHz stereo, delivered 5 ms
// after they end, silent except for a burst at a chosen moment.
class GeneratedSound final : public audio::AudioCapture {
 public:
  // The thread starts in the constructor, so chunks flow as soon as the engine opens audio. It
  // runs until the destructor sets stop_ and joins.
  GeneratedSound(audio::AudioChunkSink& sink, std::optional<WallTime> burstAt) : burstAt_(burstAt) {
    thread_ = std::thread([this, &sink] { run(sink); });
  }
  ~GeneratedSound() override {
    stop_ = true;
    thread_.join();
  }
  // Only system audio reports as captured. The sound-enabled request asks for system_audio.
  bool capturing(audio::AudioSource source) const override { return source == audio::AudioSource::systemAudio; }
  const std::vector<std::string>& notices() const override { return notices_; }

 private:
  void run(audio::AudioChunkSink& sink) {
    // Chunk times are laid out from this origin rather than from when each chunk is sent, so a
    // late wakeup never shifts the times the chunks are stamped with.
    const WallTime origin = Clock::now();
    std::vector<float> samples(480 * 2);
    for (std::int64_t chunk = 0; !stop_; ++chunk) {
      const WallTime start = origin + chunk * 10ms;
      // A chunk is sent 15 ms after its start: its 10 ms length plus the 5 ms delivery delay.
      std::this_thread::sleep_until(start + 15ms);
      for (std::size_t i = 0; i < 480; ++i) {
        // Sample i is i/48000 s after the chunk's start. For example, sample 240 is 5 ms in.
        const WallTime t = start + Nanoseconds(std::int64_t(i) * 1'000'000'000 / 48000);
        // 20 ms is 960 samples, so the burst spans two or three chunks depending on where it
        // begins.
        const bool loud = burstAt_ && t >= *burstAt_ && t < *burstAt_ + 20ms;
        // Both channels carry the same value, so averaging the channels gives 0.8 too, above the
        // 0.4 threshold used later.
        samples[2 * i] = samples[2 * i + 1] = loud ? 0.8f : 0.0f;
      }
      // Each chunk is stamped with the wall time of its first sample.
      sink.audioArrived({audio::AudioSource::systemAudio, {48000, 2}, samples, start});
    }
  }

  std::optional<WallTime> burstAt_;
  std::vector<std::string> notices_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Collects the engine's callbacks under one mutex and wakes every waiter after each change.
class EventLog final : public RecordingEvents {
 public:
  void prepared(const PreparedRecording& recording) override { record([&] { prepared_ = recording; }); }
  void prepareFailed(const std::string& code, const std::string& message) override {
    record([&] { failure_ = code + ": " + message; });
  }
  void ended(const RecordingOutcome& outcome) override { record([&] { outcome_ = outcome; }); }

  // Waits for `prepared` (true) or `prepareFailed` (false).
  bool waitPrepared() {
    std::unique_lock lock(mutex_);
    // The wait ends on either answer. A 20 s timeout also returns false, and additionally marks
    // the test failed.
    EXPECT_TRUE(changed_.wait_for(lock, 20s, [&] { return prepared_ || failure_; })) << "no answer to the start";
    return prepared_.has_value();
  }
  RecordingOutcome waitEnded() {
    std::unique_lock lock(mutex_);
    EXPECT_TRUE(changed_.wait_for(lock, 20s, [&] { return outcome_.has_value(); })) << "the recording never ended";
    // After a timeout, a default outcome is returned so the caller can go on.
    return outcome_.value_or(RecordingOutcome{});
  }
  std::string failure() {
    std::lock_guard lock(mutex_);
    return failure_.value_or("");
  }
  PreparedRecording preparedRecording() {
    std::lock_guard lock(mutex_);
    return prepared_.value_or(PreparedRecording{});
  }

 private:
  // Notification comes after the lock is released, so a woken waiter can take the lock at once.
  template <class Change>
  void record(Change change) {
    {
      std::lock_guard lock(mutex_);
      change();
    }
    changed_.notify_all();
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<PreparedRecording> prepared_;
  std::optional<std::string> failure_;
  std::optional<RecordingOutcome> outcome_;
};

class RecordingEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("kavio-engine-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The folder must exist here because startEngine opens file_ inside it.
    std::filesystem::create_directories(folder_);
    file_ = folder_ / "pending.webm";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  RecordingRequest request(const std::string& source = "display:1", bool sound = false) {
    RecordingRequest r;
    r.source_id = source;
    r.frames_per_second = kFps;
    r.video_bits_per_second = 2'000'000;
    r.system_audio = sound;
    r.encoder.codec = codec::VideoCodec::vp8;
    r.encoder.speed = 8;
    r.encoder.threads = 1;
    return r;
  }

  std::unique_ptr<RecordingEngine> startEngine(RecordingRequest r, std::optional<WallTime> burstAt = std::nullopt,
                                               int fd = -1) {
    // Without a given descriptor, the pending file is created or truncated. A passed descriptor,
    // such as /dev/full, is used as is. fd_ keeps the number so that a test can later redirect it
    // with dup2.
    if (fd < 0) fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    fd_ = fd;
    // Every capture facility the engine makes shares screen_. Audio opening stays unset unless a
    // burst time is given.
    EngineDependencies dependencies{[this] { return std::make_unique<ScriptedFacility>(screen_); }, {}};
    if (burstAt) {
      dependencies.open_audio = [burstAt](const audio::AudioCaptureRequest&, audio::AudioChunkSink& sink) {
        return std::unique_ptr<audio::AudioCapture>(std::make_unique<GeneratedSound>(sink, burstAt));
      };
    }
    auto engine = RecordingEngine::start(std::move(r), store::FileDescriptor(fd), std::move(dependencies), events_);
    EXPECT_TRUE(engine) << (engine ? "" : engine.error());
    // nullptr after a failed start, which EXPECT_TRUE has already reported.
    return engine ? std::move(*engine) : nullptr;
  }

  // The slot each frame of the file was stamped with, in order.
  std::vector<std::int64_t> videoSlots(const codec::testing::MediaContents& media) {
    std::vector<std::int64_t> slots;
    for (const auto& packet : media.packets)
      if (packet.stream == 0) slots.push_back(std::llround(double(packet.pts_ms) * kFps / 1000));
    return slots;
  }

  // Every frame carries the slot of the moment its picture was grabbed.
  void expectFramesStampedWithTheirGrabs(const std::vector<std::int64_t>& slots, const std::vector<WallTime>& grabs,
                                         const RecordingClock& clock) {
    // Each grab's recorded time must fall in its slot's span, from dueTime(slot) up to
    // dueTime(slot + 1). There is 2 ms of slack at both ends for the millisecond rounding of
    // timestamps.
    FrameSchedule schedule(kFps);
    ASSERT_EQ(slots.size(), grabs.size()) << "one frame per grab: nothing queued, nothing repeated";
    ASSERT_FALSE(slots.empty());
    EXPECT_EQ(slots.front(), 0) << "the file starts with the first frame, however late it was grabbed";
    for (std::size_t i = 0; i < slots.size(); ++i) {
      const auto recorded = clock.recordedAt(grabs[i]);
      ASSERT_TRUE(recorded) << "grab " << i << " happened while recording";
      // The first frame is put in slot 0 whenever its grab came, so its span is not checked.
      if (i == 0) continue;
      EXPECT_GE(*recorded + 2ms, schedule.dueTime(slots[i])) << "frame " << i;
      EXPECT_LT(*recorded, schedule.dueTime(slots[i] + 1) + 2ms) << "frame " << i;
      if (i > 0) {
        // Slots strictly increase, so no two frames share one.
        EXPECT_GT(slots[i], slots[i - 1]) << "frame " << i;
      }
    }
  }

  std::filesystem::path folder_;
  std::filesystem::path file_;
  int fd_ = -1;
  ScreenScript screen_;
  // Handed to every engine started here. Tests replace it before a new engine, so waits see only
  // that engine's answers.
  std::shared_ptr<EventLog> events_ = std::make_shared<EventLog>();
};

TEST_F(RecordingEngineTest, FramesCarryTheirGrabTimesAndAPauseLeavesNoGap) {
  auto engine = startEngine(request());
  ASSERT_TRUE(events_->waitPrepared()) << events_->failure();
  EXPECT_EQ(events_->preparedRecording().size.width, 320);
  const WallTime begun = Clock::now();
  // The first frame is due 200 ms after begin. Recorded time is therefore 1.3 s before the pause
  // and 1.3 s after it, 2.6 s in all.
  engine->begin(200ms);
  std::this_thread::sleep_for(1500ms);
  engine->pause();
  const WallTime pausedAt = Clock::now();
  std::this_thread::sleep_for(700ms);
  const WallTime resumedAt = Clock::now();
  engine->resume();
  std::this_thread::sleep_for(1300ms);
  engine->stop();
  const RecordingOutcome outcome = events_->waitEnded();
  EXPECT_EQ(outcome.reason, EndReason::stopped);

  const auto media = codec::testing::readMedia(file_);
  // media.errors.front() is evaluated only when the check fails, that is, when errors is not
  // empty.
  EXPECT_TRUE(media.errors.empty()) << media.errors.front();
  const auto slots = videoSlots(media);
  EXPECT_EQ(std::int64_t(slots.size()), outcome.frames);
  const auto grabs = screen_.grabsSince(begun);
  expectFramesStampedWithTheirGrabs(slots, grabs, engine->clock());
  // A grab strictly between the pause and resume calls would mean capture ran while paused.
  for (WallTime grab : grabs) EXPECT_FALSE(grab > pausedAt && grab < resumedAt) << "a grab inside the pause";
  // Recorded time is 2.6 s: the 0.7 s pause is not in the file.
  EXPECT_NEAR(std::chrono::duration<double>(outcome.duration).count(), 2.6, 0.15);
  // The last frame's slot time stays within the recorded duration.
  EXPECT_LE(double(slots.back()) / kFps, 2.6 + 0.15);
  // Keyframes at least every 2 s: the first frame at or past 2 s after a
  // keyframe is one (how far past depends on how fast this machine grabs).
  std::int64_t lastKey = -1;
  for (const auto& packet : media.packets) {
    if (packet.stream != 0) continue;
    // Only a frame at least 2000 ms after the last keyframe must itself be a keyframe. Earlier
    // keyframes are allowed too.
    if (lastKey >= 0 && packet.pts_ms - lastKey >= 2000) {
      EXPECT_TRUE(packet.key) << "frame at " << packet.pts_ms << " ms, last keyframe at " << lastKey;
    }
    if (packet.key) lastKey = packet.pts_ms;
  }
  // A lastKey of at least 2000 ms means some keyframe came after the first.
  EXPECT_GE(lastKey, 2000) << "a second keyframe after 2 s";
}

TEST_F(RecordingEngineTest, APictureFirstGrabbedLateStillOpensTheFile) {
  auto engine = startEngine(request());
  ASSERT_TRUE(events_->waitPrepared()) << events_->failure();
  const WallTime begun = Clock::now();
  // Nothing can be grabbed for the first 300 ms after begin, yet the first frame must still get
  // slot 0.
  screen_.grabbableFrom = begun + 300ms;
  engine->begin(0ms);
  std::this_thread::sleep_for(1000ms);
  engine->stop();
  const RecordingOutcome outcome = events_->waitEnded();
  EXPECT_EQ(outcome.reason, EndReason::stopped);
  expectFramesStampedWithTheirGrabs(videoSlots(codec::testing::readMedia(file_)), screen_.grabsSince(begun),
                                    engine->clock());
}

TEST_F(RecordingEngineTest, ASlowSourceSkipsSlotsInsteadOfQueueingFrames) {
  // Each grab takes 90 ms, about 2.7 slots of 33.3 ms. Consecutive frames are therefore at least
  // two slots apart.
  screen_.grabDelay = 90ms;
  auto engine = startEngine(request());
  ASSERT_TRUE(events_->waitPrepared()) << events_->failure();
  const WallTime begun = Clock::now();
  engine->begin(0ms);
  std::this_thread::sleep_for(1500ms);
  engine->stop();
  const RecordingOutcome outcome = events_->waitEnded();
  const auto slots = videoSlots(codec::testing::readMedia(file_));
  expectFramesStampedWithTheirGrabs(slots, screen_.grabsSince(begun), engine->clock());
  // 1500 / 90 is 16 in integer division, so at most 17 frames.
  EXPECT_LE(outcome.frames, 1500 / 90 + 1) << "at most one frame per grab";
  ASSERT_GE(slots.size(), 2u);
  for (std::size_t i = 1; i < slots.size(); ++i) EXPECT_GE(slots[i] - slots[i - 1], 2) << "missed slots are skipped";
}

TEST_F(RecordingEngineTest, SoundAndPictureOfTheSameMomentLandTogether) {
  // The white screen and the sound burst both start at this wall moment.
  const WallTime moment = Clock::now() + 1500ms;
  screen_.whiteFrom = moment;
  auto engine = startEngine(request("display:1", true), moment);
  ASSERT_TRUE(events_->waitPrepared()) << events_->failure();
  EXPECT_TRUE(events_->preparedRecording().has_audio);
  const WallTime begun = Clock::now();
  engine->begin(100ms);
  std::this_thread::sleep_until(moment + 1s);
  engine->stop();
  events_->waitEnded();

  const auto media = codec::testing::readMedia(file_);
  ASSERT_EQ(media.streams.size(), 2u);
  EXPECT_EQ(media.streams[1].codec, "opus");
  // Where that wall moment falls on recorded time, in seconds.
  const double expected = std::chrono::duration<double>(*engine->clock().recordedAt(moment)).count();
  // The picture: the first frame grabbed at or after the moment shows it,
  // stamped with its grab's slot.
  const auto slots = videoSlots(media);
  const auto grabs = screen_.grabsSince(begun);
  ASSERT_EQ(media.frame_centres.size(), slots.size());
  std::size_t white = 0;
  while (white < slots.size() && media.frame_centres[white].r < 200) ++white;
  ASSERT_LT(white, slots.size()) << "the white screen is in the file";
  EXPECT_GE(grabs[white], moment);
  // The white frame carries the slot of its own grab, not the slot of the moment.
  EXPECT_EQ(slots[white], FrameSchedule(kFps).slotAt(*engine->clock().recordedAt(grabs[white])));
  // The sound: the burst plays when it was made.
  const auto sound = testing::decodeAudio(file_);
  // 0.4 lies between silence and the burst's 0.8.
  const double heard = testing::firstLoudSample(sound, 0.4f);
  // The burst must be heard within 10 ms of the moment's recorded time.
  EXPECT_NEAR(heard, expected, 0.010);
  // The allowance grows by how long after the moment the white frame was grabbed.
  EXPECT_LT(std::abs(heard - double(slots[white]) / kFps), 0.040 + std::chrono::duration<double>(grabs[white] - moment).count())
      << "sound and picture of one moment within 40 ms (plus how late the grab came)";
}

TEST_F(RecordingEngineTest, OverlaysArePaintedIntoTheFramesUntilRemoved) {
  auto engine = startEngine(request());
  ASSERT_TRUE(events_->waitPrepared()) << events_->failure();
  // A red square over the middle of the 320×180 frame, as the page sends a bubble.
  auto red = testing::encodePicture("png", AV_PIX_FMT_RGBA, 40, 40, [](int, int) {
    return std::array<std::uint8_t, 4>{255, 0, 0, 255};
  });
  engine->setOverlay(OverlayLayer::bubble, {red, 140, 70, 40, 40, 1.0});
  engine->begin(0ms);
  std::this_thread::sleep_for(700ms);
  // An empty overlay removes the bubble layer.
  engine->setOverlay(OverlayLayer::bubble, {});
  std::this_thread::sleep_for(700ms);
  engine->stop();
  events_->waitEnded();

  const auto centres = codec::testing::readMedia(file_).frame_centres;
  ASSERT_GE(centres.size(), 4u);
  auto isRed = [](const codec::testing::RgbPixel& p) { return p.r > 200 && p.g < 80 && p.b < 80; };
  EXPECT_TRUE(isRed(centres.front())) << "the first frame carries the bubble";
  EXPECT_FALSE(isRed(centres.back())) << "removed, it is gone";
  std::size_t changes = 0;
  for (std::size_t i = 1; i < centres.size(); ++i) changes += isRed(centres[i]) != isRed(centres[i - 1]);
  // Exactly one change: red until the removal, then never red again.
  EXPECT_EQ(changes, 1u);
}

TEST_F(RecordingEngineTest, ThePointerIsDrawnWhereTheScreenShowsItAtTheVideosScale) {
  struct Case {
    int maxWidth, maxHeight;
    int x, y;  // the pointer picture's corner on the 320×180 screen
    bool overCentre;
  };
  // At (150, 80) the 20×20 square covers the screen's centre (160, 90). Within 160×90 the video is
  // half size, and the pointer must shrink and move with it to stay over the centre. At (20, 20)
  // the square is far from the centre.
  for (const Case& c : {Case{1920, 1080, 150, 80, true}, Case{160, 90, 150, 80, true},
                        Case{1920, 1080, 20, 20, false}}) {
    SCOPED_TRACE(::testing::Message() << "video within " << c.maxWidth << "x" << c.maxHeight << ", pointer at " << c.x
                                    << "," << c.y);
    capture::RgbaImage square = capture::testing::solidImage(20, 20, 255, 0, 0);
    // Every fourth byte is alpha, so the square is made fully opaque.
    for (std::size_t alpha = 3; alpha < square.pixels.size(); alpha += 4) square.pixels[alpha] = 255;
    {
      std::lock_guard lock(screen_.mutex);
      screen_.pointer = capture::PointerImage{c.x, c.y, 1, square};
    }
    RecordingRequest r = request();
    r.max_width = c.maxWidth;
    r.max_height = c.maxHeight;
    auto engine = startEngine(r);
    ASSERT_TRUE(events_->waitPrepared()) << events_->failure();
    engine->begin(0ms);
    std::this_thread::sleep_for(300ms);
    engine->stop();
    events_->waitEnded();
    // The engine is destroyed before its file is read, and before the next case reuses file_ and
    // screen_.
    engine.reset();
    const auto centres = codec::testing::readMedia(file_).frame_centres;
    ASSERT_FALSE(centres.empty());
    const auto& centre = centres.back();
    const bool red = centre.r > 200 && centre.g < 80 && centre.b < 80;
    EXPECT_EQ(red, c.overCentre) << "centre " << int(centre.r) << "," << int(centre.g) << "," << int(centre.b);
    // A fresh log, so the next case's waits see only the next engine.
    events_ = std::make_shared<EventLog>();
  }
}

TEST_F(RecordingEngineTest, ClosingTheRecordedWindowEndsTheRecordingAndKeepsIt) {
  auto engine = startEngine(request("window:" + std::to_string(kWindow)));
  ASSERT_TRUE(events_->waitPrepared()) << events_->failure();
  engine->begin(0ms);
  std::this_thread::sleep_for(800ms);
  {
    // Set under the screen's mutex because capture threads read the screen state.
    std::lock_guard lock(screen_.mutex);
    screen_.windowGone = true;
  }
  const RecordingOutcome outcome = events_->waitEnded();
  EXPECT_EQ(outcome.reason, EndReason::sourceClosed);
  EXPECT_GT(outcome.frames, 5);
  const auto media = codec::testing::readMedia(file_);
  EXPECT_TRUE(media.errors.empty()) << media.errors.front();
  // The frames written before the window closed are all readable, one per counted frame.
  EXPECT_EQ(std::int64_t(videoSlots(media).size()), outcome.frames);
}

TEST_F(RecordingEngineTest, AFullDiskEndsTheRecordingAndWhatWasWrittenStays) {
  auto engine = startEngine(request());
  ASSERT_TRUE(events_->waitPrepared()) << events_->failure();
  engine->begin(0ms);
  std::this_thread::sleep_for(2500ms);  // a couple of clusters reach the file
  const auto before = std::filesystem::file_size(file_);
  // From now on every write of the engine's file fails as on a full disk.
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  ASSERT_GE(::dup2(full, fd_), 0);
  ::close(full);
  const RecordingOutcome outcome = events_->waitEnded();
  EXPECT_EQ(outcome.reason, EndReason::diskFull);
  // More than 1000 bytes had reached the file before the swap.
  EXPECT_GT(before, 1000u);
  const auto media = codec::testing::readMedia(file_);
  // At least 30 frames, one second at 30 fps, stay readable.
  EXPECT_GE(videoSlots(media).size(), 30u) << "the clusters written before the disk filled";
}

TEST_F(RecordingEngineTest, AStartThatCannotRecordSaysWhy) {
  struct Case {
    const char* name;
    std::string source;
    bool fullDisk;
    const char* code;
  };
  const std::vector<Case> cases = {
      {"no such window", "window:99", false, kCaptureFailed},
      {"not a source", "screen", false, kCaptureFailed},
      {"a full disk", "display:1", true, kSaveFailed},
  };
  for (const Case& c : cases) {
    // A fresh log per case, so each wait sees only this engine's answer.
    events_ = std::make_shared<EventLog>();
    auto engine = startEngine(request(c.source), std::nullopt,
                              c.fullDisk ? ::open("/dev/full", O_WRONLY | O_CLOEXEC) : -1);
    ASSERT_FALSE(events_->waitPrepared()) << c.name;
    // The failure text is the code, a colon, then the message.
    EXPECT_TRUE(events_->failure().starts_with(std::string(c.code) + ":")) << c.name << ": " << events_->failure();
  }
}

TEST_F(RecordingEngineTest, StoppedBeforeTheFirstFrameTheFileHoldsNoFrame) {
  auto engine = startEngine(request());
  ASSERT_TRUE(events_->waitPrepared()) << events_->failure();
  // With a 5 s countdown and an immediate stop, no frame ever comes.
  engine->begin(5s);
  engine->stop();
  const RecordingOutcome outcome = events_->waitEnded();
  EXPECT_EQ(outcome.reason, EndReason::stopped);
  EXPECT_EQ(outcome.frames, 0);
  EXPECT_GT(outcome.bytes, 0u) << "the header is written at the start";
}

}  // namespace
}  // namespace kavio::recording
