// The recording commands over a real pending file in a real save folder: a
// recording is saved exactly as an upload is, an aborted one leaves nothing,
// and one whose page went away is left for the recovery at the next listing.
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "codec/media_reader.h"
#include "lib/store/recordings_store.h"
#include "recording/native_recorder.h"
#include "scripted_screen.h"

namespace kavio::recording {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Gives each test a fresh save folder and a NativeRecorder wired to the scripted screen, the
// shared pending uploads, a posting function for reports, and an event sink. Reports pile up in
// tasks_ until this thread runs them, so events_ is only ever written from this thread.
class NativeRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name make the folder unique per run and per test. remove_all
    // clears whatever an earlier run left behind.
    folder_ = fs::temp_directory_path() / ("kavio-native-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    // The third service stands for posting to the UI thread. It queues the task under mutex_ and
    // wakes any waiter, but the task runs only when runReportsUntil or waitForEvent pops it.
    recorder_ = std::make_unique<NativeRecorder>(NativeRecorderServices{
        uploads_,
        {[this] { return std::make_unique<testing::ScriptedFacility>(screen_); }, {}},
        [this](std::function<void()> task) {
          {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
          }
          arrived_.notify_all();
        },
        [this](const Json& payload) { events_.push_back(payload); }});
  }
  void TearDown() override {
    // The recorder is destroyed while its folder still exists. Only then is the folder removed.
    recorder_.reset();
    fs::remove_all(folder_);
  }

  NativeRecordingRequest request(const std::string& source = "display:1") const {
    return {folder_.string(), source, 1920, 1080, 2'000'000, 192'000, 30, false, false,
            "Recording 3-1-2026 10-00-AM", {}, "main"};
  }

  // Runs the reports the workers sent to the "UI thread" (this one) until
  // `done` holds.
  template <class Done>
  bool runReportsUntil(Done done) {
    // The 20 s is a budget for the whole call, not for each task. The call returns false if the
    // time runs out while done is still unmet.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!done()) {
      std::function<void()> task;
      {
        std::unique_lock lock(mutex_);
        // The predicate guards against spurious wakeups. The lock is released before the task
        // runs, so a worker posting meanwhile is not blocked.
        if (!arrived_.wait_until(lock, deadline, [&] { return !tasks_.empty(); })) return false;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
    }
    return true;
  }

  // Runs the reports the worker sent to the "UI thread" (this one) until an
  // event of `type` has gone out.
  Json waitForEvent(const std::string& type) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    for (;;) {
      // Events already collected are checked before any wait. An event delivered by an earlier
      // call's task is therefore found at once, and of several events of one type the first wins.
      for (const Json& event : events_)
        if (event["type"] == type) return event;
      std::function<void()> task;
      {
        std::unique_lock lock(mutex_);
        if (!arrived_.wait_until(lock, deadline, [&] { return !tasks_.empty(); })) {
          // On timeout the test is marked failed without aborting it, and an empty Json comes
          // back.
          ADD_FAILURE() << "no " << type << " event";
          return Json();
        }
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
    }
  }

  std::string prepared(const NativeRecordingRequest& r) {
    auto answer = recorder_->prepare(r);
    // The error text is read only when the answer failed.
    EXPECT_TRUE(answer) << (answer ? "" : answer.error());
    // A failed prepare gives an empty id.
    return answer ? (*answer)["recording_id"].get<std::string>() : "";
  }

  std::vector<std::string> pendingFiles() const {
    std::vector<std::string> names;
    if (!fs::exists(folder_)) return names;
    for (const auto& entry : fs::directory_iterator(folder_))
      if (entry.path().filename().string().starts_with(".mirelo-pending-")) names.push_back(entry.path().filename());
    return names;
  }

  fs::path folder_;
  testing::ScreenScript screen_;
  store::PendingUploads uploads_;
  std::unique_ptr<NativeRecorder> recorder_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<std::function<void()>> tasks_;
  std::vector<Json> events_;
};

TEST_F(NativeRecorderTest, ARecordingIsSavedAsAnUploadIs) {
  const std::string id = prepared(request());
  const Json ready = waitForEvent("ready");
  EXPECT_EQ(ready["recording_id"], id);
  EXPECT_EQ(ready["width"], 320);
  EXPECT_EQ(ready["height"], 180);
  EXPECT_EQ(ready["has_audio"], false);
  ASSERT_TRUE(recorder_->begin(id, 0));
  // About 1.2 s at 30 fps, which is why more than 10 frames and a duration within 200 ms of 1200
  // are expected.
  std::this_thread::sleep_for(1200ms);
  // Finishing before stop is refused while the worker is still writing the file.
  EXPECT_EQ(recorder_->finish(id, folder_.string(), {}).error(), "the recording is still being written");
  ASSERT_TRUE(recorder_->stop(id));
  const Json ended = waitForEvent("ended");
  EXPECT_EQ(ended["reason"], "stopped");
  EXPECT_GT(ended["frames"].get<int>(), 10);
  EXPECT_NEAR(ended["duration_ms"].get<double>(), 1200, 200);

  const store::RecordingMetadata meta{"entry-1", "Recording 3/1/2026 10:00", "00:01", "0.1",
                                      "2026-03-01T10:00:00.000Z", {{"c1", "Chapter 1", 500, "00:00"}}};
  auto saved = recorder_->finish(id, folder_.string(), meta);
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ(saved->entry.file_name, "Recording 3-1-2026 10-00.webm");
  auto listed = store::listRecordings(folder_.string());
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->size(), 1u);
  // The chapters passed to finish are the ones the listing reads back.
  EXPECT_EQ((*listed)[0].chapters, meta.chapters);
  // The pending file is gone once the recording is saved.
  EXPECT_TRUE(pendingFiles().empty());
  const auto media = codec::testing::readMedia(saved->entry.file_path);
  EXPECT_TRUE(media.errors.empty());
  // Every frame counted in the ended event is in the saved file.
  EXPECT_EQ(std::int64_t(media.frame_centres.size()), ended["frames"].get<std::int64_t>());
  // A second finish of the same id is refused.
  EXPECT_FALSE(recorder_->finish(id, folder_.string(), meta)) << "saved once";
}

TEST_F(NativeRecorderTest, AnAbortLeavesNothingBeforeTheFirstFrameAndKeepsTheFramesAfterIt) {
  struct Case {
    const char* when;
    double startDelayMs;  // the first frame comes this long after begin
    // listed is how many new entries the folder should gain.
    std::size_t listed;
  };
  // With a 5 s delay, the abort at 400 ms falls inside the countdown, before any frame, so nothing
  // is kept. With no delay, frames exist by then and the recording is listed.
  for (const Case& c : {Case{"during the countdown", 5000, 0}, Case{"while recording", 0, 1}}) {
    SCOPED_TRACE(c.when);
    // The count is taken per case, because the first case's folder is still there for the second.
    const std::size_t before = store::listRecordings(folder_.string())->size();
    const std::string id = prepared(request());
    waitForEvent("ready");
    ASSERT_TRUE(recorder_->begin(id, c.startDelayMs));
    std::this_thread::sleep_for(400ms);
    ASSERT_TRUE(recorder_->abort(id));
    // Right after abort the id is unknown to commands, even while its worker may still be running.
    EXPECT_EQ(recorder_->stop(id).error(), "unknown recording");
    // Posted reports are run until the pending file is gone.
    EXPECT_TRUE(runReportsUntil([&] { return pendingFiles().empty(); })) << "settled once the worker is done";
    auto listed = store::listRecordings(folder_.string());
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->size() - before, c.listed);
    // Cleared so that the next case's waitForEvent does not find this case's ready event.
    events_.clear();
  }
}

TEST_F(NativeRecorderTest, AStartThatFailsRemovesItsFileAndSaysWhy) {
  const std::string id = prepared(request("window:99"));
  // The failure arrives as an event after prepare has already answered with an id.
  const Json failed = waitForEvent("failed");
  EXPECT_EQ(failed["code"], kCaptureFailed);
  EXPECT_EQ(failed["recording_id"], id);
  EXPECT_TRUE(pendingFiles().empty());
  EXPECT_TRUE(recorder_->abort(id)) << "the page's abort after a failed start is harmless";
}

TEST_F(NativeRecorderTest, ARecordingWhosePageWentAwayIsSavedWithTheDetailsItLastGave) {
  const std::string first = prepared(request());
  waitForEvent("ready");
  ASSERT_TRUE(recorder_->begin(first, 0));
  std::this_thread::sleep_for(1500ms);
  const std::vector<store::ChapterEntry> chapters{{"c1", "Intro", 500, "00:00"}};
  // The details are stored against the pending upload while the page is still there. The save
  // after the page goes away uses them.
  ASSERT_TRUE(uploads_.updateDetails(first, "Recording 3-1-2026 10-00-AM", chapters));
  // The request names the page "main" as its last field, so losing a different page must leave
  // this recording alone.
  recorder_->pageGone("bubble-preview");
  EXPECT_TRUE(recorder_->pause(first)) << "another page's loss leaves the recording running";
  EXPECT_TRUE(recorder_->resume(first));
  // Losing its own page takes the recording out of reach of commands at once. The save follows
  // when its worker finishes.
  recorder_->pageGone("main");
  EXPECT_EQ(recorder_->stop(first).error(), "unknown recording");
  EXPECT_TRUE(runReportsUntil([&] { return pendingFiles().empty(); })) << "saved once its worker is done";
  auto listed = store::listRecordings(folder_.string());
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->size(), 1u);
  EXPECT_EQ((*listed)[0].name, "Recording 3-1-2026 10-00-AM");
  EXPECT_EQ((*listed)[0].chapters, chapters);
  EXPECT_TRUE(codec::testing::readMedia((*listed)[0].file_path).errors.empty());
  // A new recording starts meanwhile and goes on unharmed.
  events_.clear();
  const std::string second = prepared(request());
  waitForEvent("ready");
  EXPECT_NE(second, first);
  ASSERT_TRUE(recorder_->abort(second));
}

TEST_F(NativeRecorderTest, CommandsForAnotherRecordingOrWithABadPictureAreRefused) {
  const std::string id = prepared(request());
  waitForEvent("ready");
  // A command naming an id this recorder never gave out is refused, whatever the command.
  EXPECT_EQ(recorder_->begin("someone-else", 0).error(), "unknown recording");
  EXPECT_EQ(recorder_->pause("someone-else").error(), "unknown recording");
  // A picture string that is not valid base64 is refused with that reason. An empty string is
  // accepted.
  EXPECT_EQ(recorder_->setOverlay(id, {"bubble", "not base64!", 0, 0, 8, 8, 1.0}).error(),
            "the overlay picture is not valid base64");
  EXPECT_TRUE(recorder_->setOverlay(id, {"bubble", "", 0, 0, 8, 8, 1.0})) << "an empty picture removes the layer";
  ASSERT_TRUE(recorder_->abort(id));
}

}  // namespace
}  // namespace kavio::recording
