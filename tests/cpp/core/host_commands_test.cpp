/*
 * Tests the command table built by registerHostCommands, wired to fakes of HostServices,
 * CaptureCommands and RecordingCommands plus a real PendingUploads. FakeServices queues background
 * work instead of running it, and the fixture's invoke drains that queue after each call, so
 * deferred commands such as list_recordings answer within the call. Each test gets a folder named
 * from the process id and the test name; SetUp removes it but never creates it, so a test can
 * check that a refused command left no folder behind. The tests check argument decoding, the calls
 * the fakes record, and save, list and upload results on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "invoke_support.h"
#include "lib/host_commands.h"
#include "lib/store/pending_uploads.h"

namespace kavio {
namespace {
namespace fs = std::filesystem;

class FakeServices : public HostServices {
 public:
  Status revealFile(const std::string& path) override {
    revealed.push_back(path);
    return done();
  }
  void requestQuit() override { ++quitRequests; }
  std::string uploadEndpointBase() const override { return "http://127.0.0.1:9/uploads/"; }
  std::string uploadSecret() const override { return "s3cret"; }
  // Held until the test runs it, as a worker thread would run it later.
  void runInBackground(std::function<Result<Json>()> work, Reply reply) override {
    // Bundles the work and its reply into one task; running the task passes the work's result
    // straight to the reply.
    background.push_back([work = std::move(work), reply = std::move(reply)] { reply(work()); });
  }

  void runBackgroundWork() {
    // The queue is moved out before any task runs, so work queued by a running task waits for the
    // next call; clear() leaves the moved-from vector empty.
    auto due = std::move(background);
    background.clear();
    for (auto& task : due) task();
  }

  std::vector<std::string> revealed;
  int quitRequests = 0;
  std::vector<std::function<void()>> background;
};

class FakeCapture : public CaptureCommands {
 public:
  // Accepts only "screen" exactly, so the "Screen" request in SmallCommandsIgnoreExtraKeys fails
  // with this fake's error.
  Result<Json> listSources(const std::string& kind) override {
    if (kind != "screen") return fail("unknownCaptureKind");
    return Json::array();
  }
  Status start(const std::string& sourceId) override {
    started.push_back(sourceId);
    return done();
  }
  void stop() override { ++stops; }
  std::vector<std::string> started;
  int stops = 0;
};

// Records what the recording commands were asked, as decoded.
class FakeRecording : public RecordingCommands {
 public:
  Result<Json> prepare(const NativeRecordingRequest& request) override {
    prepared.push_back(request);
    return Json{{"recording_id", "r1"}};
  }
  // The delay is truncated to an int, so a 250 ms start delay is noted as "begin r1 250".
  Status begin(const std::string& id, double delay) override { return note("begin " + id + " " + std::to_string(int(delay))); }
  Status pause(const std::string& id) override { return note("pause " + id); }
  Status resume(const std::string& id) override { return note("resume " + id); }
  Status stop(const std::string& id) override { return note("stop " + id); }
  Status abort(const std::string& id) override { return note("abort " + id); }
  Status setOverlay(const std::string& id, const NativeOverlay& overlay) override {
    overlays.push_back(overlay);
    return note("overlay " + id);
  }
  Result<store::FinishedRecording> finish(const std::string& id, const std::string& folder,
                                          const store::RecordingMetadata& meta) override {
    calls.push_back("finish " + id + " " + meta.name);
    store::RecordingEntry entry;
    entry.id = meta.id;
    entry.name = meta.name;
    entry.file_name = meta.name + ".webm";
    entry.file_path = folder + "/" + entry.file_name;
    return store::FinishedRecording{entry, true, ""};
  }

  std::vector<NativeRecordingRequest> prepared;
  std::vector<NativeOverlay> overlays;
  std::vector<std::string> calls;

 private:
  // Records the call in `calls` and always succeeds.
  Status note(std::string call) {
    calls.push_back(std::move(call));
    return done();
  }
};

class HostCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("kavio-commands-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    // registry_ is declared last, so it is destroyed before the fakes and the uploads it was
    // given.
    registerHostCommands(registry_, {services_, uploads_, capture_, recording_});
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Default save_recording arguments; update replaces any default key also present in `overrides`
  // and adds new ones.
  Json saveArgs(Json overrides = Json::object()) const {
    Json args = {{"folder", folder_.string()}, {"id", "rec-1"},        {"name", "Demo"},
                 {"duration", "00:05"},        {"sizeMb", "0.1"},      {"date", "2026-03-01T10:00:00.000Z"},
                 {"chapters", Json::array()},  {"data", {1, 2, 255}}};
    args.update(overrides);
    return args;
  }

  Json prepareArgs(Json overrides = Json::object()) const {
    Json args = {{"folder", folder_.string()}, {"sourceId", "window:42"},  {"maxWidth", 1280},
                 {"maxHeight", 720},           {"videoBitsPerSecond", 10'000'000}, {"audioBitsPerSecond", 192'000},
                 {"framesPerSecond", 30},      {"mic", true},              {"systemAudio", false}};
    args.update(overrides);
    return args;
  }

  Json overlayArgs(Json overrides = Json::object()) const {
    Json args = {{"recordingId", "r1"}, {"layer", "bubble"}, {"image", "UklGRg=="}, {"x", -4}, {"y", 10},
                 {"width", 302},        {"height", 302},     {"opacity", 0.5}};
    args.update(overrides);
    return args;
  }

  // The answer of any command, after the background work it handed on.
  Result<Json> invoke(std::string_view name, const Json& args) {
    test_support::Answers answers;
    registry_.invoke(name, args, "main", test_support::recordInto(answers));
    services_.runBackgroundWork();
    if (answers.received.size() != 1) return fail("answered " + std::to_string(answers.received.size()) + " times");
    return answers.received.front();
  }

  fs::path folder_;
  FakeServices services_;
  FakeCapture capture_;
  FakeRecording recording_;
  store::PendingUploads uploads_;
  CommandRegistry registry_;
};

TEST_F(HostCommandsTest, TheTableHasEveryCommand) {
  for (const char* name : {"ensure_save_folder", "list_recordings", "save_recording", "delete_recording",
                           "reveal_recording", "get_default_save_folder", "list_capture_sources",
                           "start_native_capture", "stop_native_capture", "get_platform", "quit_app",
                           "begin_recording_upload", "update_recording_upload", "finish_recording_upload",
                           "abort_recording_upload", "prepare_native_recording", "begin_native_recording",
                           "pause_native_recording", "resume_native_recording", "stop_native_recording",
                           "set_native_recording_overlay", "finish_native_recording", "abort_native_recording"}) {
    EXPECT_TRUE(registry_.contains(name)) << name;
  }
}

// Commands that take no arguments ignore unknown keys.
TEST_F(HostCommandsTest, SmallCommandsIgnoreExtraKeys) {
  EXPECT_EQ(*invoke("get_platform", Json::object()), Json("linux"));
  EXPECT_EQ(*invoke("get_platform", Json{{"extra", 1}}), Json("linux"));
  EXPECT_EQ(*invoke("stop_native_capture", Json::object()), Json(nullptr));
  EXPECT_EQ(capture_.stops, 1);
  EXPECT_EQ(*invoke("quit_app", Json::object()), Json(nullptr));
  EXPECT_EQ(services_.quitRequests, 1);
  EXPECT_EQ(invoke("list_capture_sources", Json{{"kind", "Screen"}}).error(), "unknownCaptureKind");
}

// A recording is saved first so the listing has one entry; nothing may arrive before the queued
// background work runs.
TEST_F(HostCommandsTest, ListingAnswersOnlyOnceItsBackgroundWorkHasRun) {
  ASSERT_TRUE(invoke("save_recording", saveArgs()).ok());
  test_support::Answers answers;
  registry_.invoke("list_recordings", Json{{"folder", folder_.string()}}, "main", test_support::recordInto(answers));
  EXPECT_TRUE(answers.received.empty()) << "the UI thread must not list the folder itself";
  services_.runBackgroundWork();
  ASSERT_EQ(answers.received.size(), 1u);
  ASSERT_TRUE(answers.received.front().ok()) << answers.received.front().error();
  EXPECT_EQ(answers.received.front()->size(), 1u);
}

TEST_F(HostCommandsTest, ArgumentErrorsStopBeforeTheBodyRuns) {
  struct Case {
    const char* command;
    Json args;
    const char* key;
  };
  // Each case breaks one argument: a number where a string is needed (`duration`, `sizeMb`,
  // `name`), a fractional chapter time, a byte above 255, the wrong key (`path` instead of
  // `filePath`), missing keys, a fractional `maxWidth`, zero fps, a string `mic`, a null
  // `sourceId`, a negative delay, an unknown layer, opacity above 1 and zero width.
  const std::vector<Case> cases{
      {"list_recordings", Json::object(), "`folder`"},
      {"save_recording", saveArgs({{"duration", 5}}), "`duration`"},
      {"save_recording", saveArgs({{"sizeMb", 0.1}}), "`sizeMb`"},
      {"save_recording",
       saveArgs({{"chapters", Json::array({{{"id", "c"}, {"label", "l"}, {"time", 1.5}, {"timestamp", "00:01"}}})}}),
       "`chapters`"},
      {"save_recording", saveArgs({{"data", {1, 256}}}), "`data`"},
      {"delete_recording", Json{{"folder", folder_.string()}}, "`id`"},
      {"reveal_recording", Json{{"path", "/x"}}, "`filePath`"},
      {"start_native_capture", Json::object(), "`sourceId`"},
      {"prepare_native_recording", prepareArgs({{"maxWidth", 1920.5}}), "`maxWidth`"},
      {"prepare_native_recording", prepareArgs({{"framesPerSecond", 0}}), "`framesPerSecond`"},
      {"prepare_native_recording", prepareArgs({{"mic", "yes"}}), "`mic`"},
      {"prepare_native_recording", prepareArgs({{"sourceId", nullptr}}), "`sourceId`"},
      {"begin_native_recording", Json{{"recordingId", "r1"}, {"startDelayMs", -1}}, "`startDelayMs`"},
      {"pause_native_recording", Json::object(), "`recordingId`"},
      {"set_native_recording_overlay", overlayArgs({{"layer", "hat"}}), "`layer`"},
      {"set_native_recording_overlay", overlayArgs({{"opacity", 1.5}}), "`opacity`"},
      {"set_native_recording_overlay", overlayArgs({{"width", 0}}), "`width`"},
      {"finish_native_recording", Json{{"recordingId", "r1"}, {"folder", "/f"}}, "`id`"},
      {"begin_recording_upload", Json{{"folder", folder_.string()}, {"name", 5}}, "`name`"},
      {"update_recording_upload", Json{{"uploadId", "u"}, {"name", "n"}}, "`chapters`"},
  };
  for (const Case& c : cases) {
    auto answer = invoke(c.command, c.args);
    ASSERT_FALSE(answer.ok()) << c.command << " " << c.args.dump();
    EXPECT_NE(answer.error().find(c.key), std::string::npos) << answer.error();
    EXPECT_NE(answer.error().find(c.command), std::string::npos) << answer.error();
  }
  // After every refusal no side effect may remain: the folder was never created, and no fake
  // recorded a call.
  EXPECT_FALSE(fs::exists(folder_)) << "a refused command must not touch the folder";
  EXPECT_TRUE(capture_.started.empty());
  EXPECT_TRUE(services_.revealed.empty());
  EXPECT_TRUE(recording_.prepared.empty());
  EXPECT_TRUE(recording_.calls.empty());
}

TEST_F(HostCommandsTest, NativeRecordingCommandsReachTheRecorderDecoded) {
  // Each camelCase argument has to arrive in its matching request field with its value unchanged.
  auto prepared = invoke("prepare_native_recording", prepareArgs());
  ASSERT_TRUE(prepared.ok()) << prepared.error();
  EXPECT_EQ((*prepared)["recording_id"], "r1");
  ASSERT_EQ(recording_.prepared.size(), 1u);
  const NativeRecordingRequest& request = recording_.prepared[0];
  EXPECT_EQ(request.source_id, "window:42");
  EXPECT_EQ(request.max_width, 1280);
  EXPECT_EQ(request.max_height, 720);
  EXPECT_EQ(request.video_bits_per_second, 10'000'000);
  EXPECT_EQ(request.audio_bits_per_second, 192'000);
  EXPECT_EQ(request.frames_per_second, 30);
  EXPECT_TRUE(request.microphone);
  EXPECT_FALSE(request.system_audio);

  ASSERT_TRUE(invoke("begin_native_recording", Json{{"recordingId", "r1"}, {"startDelayMs", 250}}).ok());
  for (const char* name : {"pause_native_recording", "resume_native_recording", "stop_native_recording"}) {
    ASSERT_TRUE(invoke(name, Json{{"recordingId", "r1"}}).ok()) << name;
  }
  ASSERT_TRUE(invoke("set_native_recording_overlay", overlayArgs()).ok());
  ASSERT_EQ(recording_.overlays.size(), 1u);
  EXPECT_EQ(recording_.overlays[0].layer, "bubble");
  EXPECT_EQ(recording_.overlays[0].x, -4);
  EXPECT_DOUBLE_EQ(recording_.overlays[0].opacity, 0.5);
  // finish_native_recording gets the save arguments plus recordingId; the fake's note shows the
  // recorder gets the recordingId "r1" as its id and the name from the metadata.
  auto finished = invoke("finish_native_recording", saveArgs({{"recordingId", "r1"}}));
  ASSERT_TRUE(finished.ok()) << finished.error();
  EXPECT_EQ((*finished)["file_name"], "Demo.webm");
  // The recorder saw each call once, in the order the commands were sent.
  EXPECT_EQ(recording_.calls, (std::vector<std::string>{"begin r1 250", "pause r1", "resume r1", "stop r1",
                                                        "overlay r1", "finish r1 Demo"}));
}

TEST_F(HostCommandsTest, ChapterTimeAsIntegerSaves) {
  auto saved = invoke(
      "save_recording",
      saveArgs({{"chapters", Json::array({{{"id", "c"}, {"label", "l"}, {"time", 1500}, {"timestamp", "00:01"}}})}}));
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_EQ((*saved)["file_name"], "Demo.webm");
  auto listed = invoke("list_recordings", Json{{"folder", folder_.string()}});
  ASSERT_TRUE(listed.ok());
  ASSERT_EQ(listed->size(), 1u);
  // The chapter time comes back from listing as the integer 1500.
  EXPECT_EQ((*listed)[0]["chapters"][0]["time"], 1500);
}

TEST_F(HostCommandsTest, BinaryUploadSavesLikeTheJsonPath) {
  auto viaJson = invoke("save_recording", saveArgs());
  ASSERT_TRUE(viaJson.ok()) << viaJson.error();

  // The ticket carries the upload id, an endpoint made of the service's base plus that id, and the
  // service's upload secret.
  auto ticket = invoke("begin_recording_upload", Json{{"folder", folder_.string()}});
  ASSERT_TRUE(ticket.ok()) << ticket.error();
  const std::string uploadId = (*ticket)["upload_id"];
  EXPECT_EQ((*ticket)["endpoint"], "http://127.0.0.1:9/uploads/" + uploadId);
  EXPECT_EQ((*ticket)["secret"], "s3cret");
  const std::uint8_t bytes[] = {1, 2, 255};
  // Appends at offset 0 the same three bytes that saveArgs sends as `data`, so both paths should
  // write identical files.
  ASSERT_TRUE(uploads_.append(uploadId, 0, bytes).ok());

  Json finishArgs = saveArgs({{"uploadId", uploadId}, {"id", "rec-2"}});
  // `data` is removed so the file's bytes can come only from the upload.
  finishArgs.erase("data");
  auto viaUpload = invoke("finish_recording_upload", finishArgs);
  ASSERT_TRUE(viaUpload.ok()) << viaUpload.error();
  // Demo.webm already exists from the JSON save, so the second file gets the name "Demo (1).webm".
  EXPECT_EQ((*viaUpload)["file_name"], "Demo (1).webm");

  std::ifstream first((*viaJson)["file_path"].get<std::string>(), std::ios::binary);
  std::ifstream second((*viaUpload)["file_path"].get<std::string>(), std::ios::binary);
  // Both files are read whole and compared byte for byte.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), std::string(std::istreambuf_iterator<char>(second), {}));

  auto listed = invoke("list_recordings", Json{{"folder", folder_.string()}});
  ASSERT_TRUE(listed.ok());
  EXPECT_EQ(listed->size(), 2u);
}

}  // namespace
}  // namespace kavio
