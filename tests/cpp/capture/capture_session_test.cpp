// The worker's life: start, replace, stop, quiet failures, frames delivered.
#include "capture/capture_session.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include "fake_facility.h"
#include "recording_sink.h"

namespace kavio::capture {
namespace {

using testing::eventually;
using testing::FakeFacility;
using testing::FakeMonitor;
using testing::FakeWindow;
using testing::RecordingSink;

// Short timings, so that workers run many rounds within the tests' eventually() waits.
constexpr CaptureTiming kFast{std::chrono::milliseconds(2), std::chrono::milliseconds(3)};

// Every worker gets the same scripted facility (a shared fake is fine: the
// tests run one worker's grabs at a time, or check nothing about pixels).
struct Fixture {
  // Every facility the factory makes wraps this one fake, so scripting it (pictures, gates,
  // monitors, windows) reaches every worker.
  std::shared_ptr<FakeFacility> facility = std::make_shared<FakeFacility>();
  std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
  // The tests poll it with eventually() while sessions run, so it is atomic.
  std::atomic<int> facilitiesMade{0};

  Fixture() {
    facility->monitors = {FakeMonitor{1, std::string("screen")}};
    facility->windows = {FakeWindow{5, std::string("t"), std::string("App")}};
  }
  // The factory captures this, so every session must end before its Fixture does.
  CaptureSession session(CaptureTiming timing = kFast) {
    return CaptureSession(
        [this]() -> std::unique_ptr<CaptureFacility> {
          ++facilitiesMade;
          // Each call hands out a new wrapper, so facilitiesMade counts separate facilities while
          // their state stays shared.
          return std::make_unique<SharedFake>(facility);
        },
        sink, timing);
  }

  // Forwards each CaptureFacility call to the shared fake, so a session can own its facility while
  // the fixture keeps scripting the fake.
  class SharedFake final : public CaptureFacility {
   public:
    explicit SharedFake(std::shared_ptr<FakeFacility> fake) : fake_(std::move(fake)) {}
    Result<std::vector<std::uint32_t>> monitorIds() override { return fake_->monitorIds(); }
    Result<std::string> monitorName(std::uint32_t id) override { return fake_->monitorName(id); }
    Result<ImageView> grabMonitor(std::uint32_t id) override { return fake_->grabMonitor(id); }
    Result<std::vector<std::uint32_t>> windowIds() override { return fake_->windowIds(); }
    Result<bool> windowMinimised(std::uint32_t id) override { return fake_->windowMinimised(id); }
    Result<std::string> windowTitle(std::uint32_t id) override { return fake_->windowTitle(id); }
    Result<std::string> windowApplicationName(std::uint32_t id) override { return fake_->windowApplicationName(id); }
    Result<ImageView> grabWindow(std::uint32_t id) override { return fake_->grabWindow(id); }

   private:
    std::shared_ptr<FakeFacility> fake_;
  };
};

// Decodes only the JPEG header, to read the encoded width and height.
std::pair<int, int> jpegSize(const std::vector<std::uint8_t>& jpeg) {
  tjhandle handle = tjInitDecompress();
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  tjDecompressHeader3(handle, jpeg.data(), jpeg.size(), &width, &height, &subsampling, &colourspace);
  tjDestroy(handle);
  return {width, height};
}

TEST(CaptureSession, StopWithoutStartDoesNothing) {
  Fixture f;
  CaptureSession session = f.session();
  session.stop();
  // A second stop with nothing running must also be harmless, and the factory must never be
  // called.
  session.stop();
  EXPECT_EQ(session.runningWorkers(), 0u);
  EXPECT_EQ(f.facilitiesMade.load(), 0);
}

TEST(CaptureSession, DeliversScaledFramesWithTheSourceSize) {
  Fixture f;
  f.facility->picture = testing::solidImage(3840, 2160, 1, 2, 3);
  CaptureSession session = f.session();
  ASSERT_TRUE(session.start("display:1"));
  ASSERT_TRUE(eventually([&] { return f.sink->frameCount() >= 2; }));
  session.stop();
  const EncodedFrame frame = f.sink->lastFrame();
  EXPECT_EQ(frame.width, 3840u);
  EXPECT_EQ(frame.height, 2160u);
  // A 3840x2160 source is encoded at 1920x1080, while the frame still reports the source size.
  EXPECT_EQ(jpegSize(frame.jpeg), std::make_pair(1920, 1080));
}

TEST(CaptureSession, StartingAgainLeavesOneWorker) {
  Fixture f;
  CaptureSession session = f.session();
  ASSERT_TRUE(session.start("window:5"));
  // The second start replaces the first worker. Each worker gets its own facility, so the factory
  // runs twice.
  ASSERT_TRUE(session.start("display:1"));
  EXPECT_TRUE(eventually([&] { return session.runningWorkers() == 1; }));
  EXPECT_TRUE(eventually([&] { return f.facilitiesMade.load() == 2; })) << "each worker has a facility of its own";
  session.stop();
  EXPECT_TRUE(eventually([&] { return session.runningWorkers() == 0; }));
}

TEST(CaptureSession, AStoppedWorkerDeliversAtMostTheFrameItWasMaking) {
  Fixture f;
  CaptureSession session = f.session();
  ASSERT_TRUE(session.start("display:1"));
  ASSERT_TRUE(eventually([&] { return f.sink->frameCount() >= 1; }));
  // closeGate holds the next grab inside the fake, and grabsWaiting reaching 1 shows that the
  // worker is mid-grab when stop is called.
  f.facility->closeGate();
  ASSERT_TRUE(eventually([&] { return f.facility->grabsWaiting.load() == 1; }));  // mid-grab
  session.stop();
  const std::size_t atStop = f.sink->frameCount();
  f.facility->openGate();
  ASSERT_TRUE(eventually([&] { return session.runningWorkers() == 0; }));
  // Once the gate opens, the stopped worker may finish that one frame but no more.
  EXPECT_LE(f.sink->frameCount(), atStop + 1);
}

TEST(CaptureSession, SourcesThatCannotBeCapturedGiveNoFramesButKeepTrying) {
  // Each id fails in its own way: window 0 is absent (the fake has only window 5), one id has no
  // colon, one is not numeric, and monitor 77 is absent.
  for (const std::string id : {"window:0", "nocolon", "window:abc", "display:77"}) {
    Fixture f;
    CaptureSession session = f.session();
    ASSERT_TRUE(session.start(id)) << id;
    // At least five sink checks show that the worker keeps looping instead of exiting on failure.
    ASSERT_TRUE(eventually([&] { return f.sink->listenerChecks.load() >= 5; })) << id;  // five rounds at least
    EXPECT_EQ(f.sink->frameCount(), 0u) << id;
    EXPECT_EQ(session.runningWorkers(), 1u) << id;
    session.stop();
    EXPECT_TRUE(eventually([&] { return session.runningWorkers() == 0; })) << id;
  }
}

TEST(CaptureSession, SkipsTheWorkWhileNobodyListens) {
  Fixture f;
  // With nobody listening, the worker checks the sink but never grabs. Listening again resumes
  // frames without a restart.
  f.sink->listening = false;
  CaptureSession session = f.session();
  ASSERT_TRUE(session.start("display:1"));
  ASSERT_TRUE(eventually([&] { return f.sink->listenerChecks.load() >= 5; }));
  EXPECT_EQ(f.facility->grabs.load(), 0);
  EXPECT_EQ(f.sink->frameCount(), 0u);
  f.sink->listening = true;
  EXPECT_TRUE(eventually([&] { return f.sink->frameCount() >= 1; }));
}

TEST(CaptureSession, SurvivesAFactoryWithoutFacility) {
  auto sink = std::make_shared<RecordingSink>();
  // The factory returns an empty pointer. The worker must keep looping without a facility and
  // still stop on request.
  CaptureSession session([] { return std::unique_ptr<CaptureFacility>(); }, sink, kFast);
  ASSERT_TRUE(session.start("display:1"));
  ASSERT_TRUE(eventually([&] { return sink->listenerChecks.load() >= 3; }));
  session.stop();
  EXPECT_TRUE(eventually([&] { return session.runningWorkers() == 0; }));
  EXPECT_EQ(sink->frameCount(), 0u);
}

TEST(CaptureSession, EndingTheSessionEndsItsWorkers) {
  Fixture f;
  {
    CaptureSession session = f.session(CaptureTiming{std::chrono::milliseconds(2), std::chrono::milliseconds(50)});
    ASSERT_TRUE(session.start("window:0"));
    // Two workers are started back to back, and the session leaves scope without stop().
    ASSERT_TRUE(session.start("window:1"));
  }
  // The destructor joined both: nothing polls the sink any more.
  const int checks = f.sink->listenerChecks.load();
  // 30 ms without any new sink check shows that no worker outlived the destructor.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(f.sink->listenerChecks.load(), checks);
}

}  // namespace
}  // namespace kavio::capture
