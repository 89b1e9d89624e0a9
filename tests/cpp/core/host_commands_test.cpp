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
    background.push_back([work = std::move(work), reply = std::move(reply)] { reply(work()); });
  }

  void runBackgroundWork() {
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

class HostCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("kavio-commands-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    registerHostCommands(registry_, {services_, uploads_, capture_});
  }
  void TearDown() override { fs::remove_all(folder_); }

  Json saveArgs(Json overrides = Json::object()) const {
    Json args = {{"folder", folder_.string()}, {"id", "rec-1"},        {"name", "Demo"},
                 {"duration", "00:05"},        {"sizeMb", "0.1"},      {"date", "2026-03-01T10:00:00.000Z"},
                 {"chapters", Json::array()},  {"data", {1, 2, 255}}};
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
  store::PendingUploads uploads_;
  CommandRegistry registry_;
};

TEST_F(HostCommandsTest, TheTableHasEveryCommand) {
  for (const char* name : {"ensure_save_folder", "list_recordings", "save_recording", "delete_recording",
                           "reveal_recording", "get_default_save_folder", "list_capture_sources",
                           "start_native_capture", "stop_native_capture", "get_platform", "quit_app",
                           "begin_recording_upload", "update_recording_upload", "finish_recording_upload",
                           "abort_recording_upload"}) {
    EXPECT_TRUE(registry_.contains(name)) << name;
  }
}

TEST_F(HostCommandsTest, SmallCommandsIgnoreExtraKeys) {
  EXPECT_EQ(*invoke("get_platform", Json::object()), Json("linux"));
  EXPECT_EQ(*invoke("get_platform", Json{{"extra", 1}}), Json("linux"));
  EXPECT_EQ(*invoke("stop_native_capture", Json::object()), Json(nullptr));
  EXPECT_EQ(capture_.stops, 1);
  EXPECT_EQ(*invoke("quit_app", Json::object()), Json(nullptr));
  EXPECT_EQ(services_.quitRequests, 1);
  EXPECT_EQ(invoke("list_capture_sources", Json{{"kind", "Screen"}}).error(), "unknownCaptureKind");
}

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
      {"begin_recording_upload", Json{{"folder", folder_.string()}, {"name", 5}}, "`name`"},
      {"update_recording_upload", Json{{"uploadId", "u"}, {"name", "n"}}, "`chapters`"},
  };
  for (const Case& c : cases) {
    auto answer = invoke(c.command, c.args);
    ASSERT_FALSE(answer.ok()) << c.command << " " << c.args.dump();
    EXPECT_NE(answer.error().find(c.key), std::string::npos) << answer.error();
    EXPECT_NE(answer.error().find(c.command), std::string::npos) << answer.error();
  }
  EXPECT_FALSE(fs::exists(folder_)) << "a refused command must not touch the folder";
  EXPECT_TRUE(capture_.started.empty());
  EXPECT_TRUE(services_.revealed.empty());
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
  EXPECT_EQ((*listed)[0]["chapters"][0]["time"], 1500);
}

TEST_F(HostCommandsTest, BinaryUploadSavesLikeTheJsonPath) {
  auto viaJson = invoke("save_recording", saveArgs());
  ASSERT_TRUE(viaJson.ok()) << viaJson.error();

  auto ticket = invoke("begin_recording_upload", Json{{"folder", folder_.string()}});
  ASSERT_TRUE(ticket.ok()) << ticket.error();
  const std::string uploadId = (*ticket)["upload_id"];
  EXPECT_EQ((*ticket)["endpoint"], "http://127.0.0.1:9/uploads/" + uploadId);
  EXPECT_EQ((*ticket)["secret"], "s3cret");
  const std::uint8_t bytes[] = {1, 2, 255};
  ASSERT_TRUE(uploads_.append(uploadId, 0, bytes).ok());

  Json finishArgs = saveArgs({{"uploadId", uploadId}, {"id", "rec-2"}});
  finishArgs.erase("data");
  auto viaUpload = invoke("finish_recording_upload", finishArgs);
  ASSERT_TRUE(viaUpload.ok()) << viaUpload.error();
  EXPECT_EQ((*viaUpload)["file_name"], "Demo (1).webm");

  std::ifstream first((*viaJson)["file_path"].get<std::string>(), std::ios::binary);
  std::ifstream second((*viaUpload)["file_path"].get<std::string>(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), std::string(std::istreambuf_iterator<char>(second), {}));

  auto listed = invoke("list_recordings", Json{{"folder", folder_.string()}});
  ASSERT_TRUE(listed.ok());
  EXPECT_EQ(listed->size(), 2u);
}

}  // namespace
}  // namespace kavio
