// Exports run through the host's commands as the Studio page calls them: a
// finished export becomes a library entry with the edit's own duration and
// chapters; a cancelled or failed one leaves no file and no entry; the
// recording itself is only ever read.
#include <fcntl.h>
#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/base64.h>
}

#include "core/invoke_support.h"
#include "export/export_commands.h"
#include "lib/store/index_file.h"
#include "lib/store/posix_file.h"
#include "numbered_recording.h"
#include "picture_helpers.h"
#include "queue_host.h"

namespace kavio::exporter {
namespace {

namespace fs = std::filesystem;
using codec::testing::readFrames;

// AV_BASE64_SIZE leaves room for the terminating NUL as well, so after encoding the string is cut
// at the first NUL to hold the encoded text only.
std::string base64(std::span<const std::uint8_t> bytes) {
  std::string text(AV_BASE64_SIZE(bytes.size()), '\0');
  av_base64_encode(text.data(), static_cast<int>(text.size()), bytes.data(), static_cast<int>(bytes.size()));
  text.resize(std::strlen(text.c_str()));
  return text;
}

// A sorted set of bare file names, compared before and after an export to detect any file added or
// left behind.
std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Returns each chapter's start rescaled from its own time base to milliseconds; a file that cannot
// be opened gives an empty list. The handle takes the context only after opening succeeded.
std::vector<std::int64_t> chapterStartsMs(const fs::path& file) {
  AVFormatContext* opened = nullptr;
  std::vector<std::int64_t> starts;
  if (avformat_open_input(&opened, file.c_str(), nullptr, nullptr) < 0) return starts;
  codec::InputFormatHandle input(opened);
  for (unsigned index = 0; index < input->nb_chapters; ++index) {
    const AVChapter* chapter = input->chapters[index];
    starts.push_back(av_rescale_q(chapter->start, chapter->time_base, AVRational{1, 1000}));
  }
  return starts;
}

// Each test gets a fresh home with a recordings folder under Videos and a separate staging folder,
// a 120-frame source recording, and an export service whose commands are registered into its own
// registry.
class ExportServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kavio-export-service-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    home_ = pattern;
    folder_ = home_ / "Videos" / "Mirelo";
    staging_ = home_ / "staging";
    fs::create_directories(folder_);
    fs::create_directories(staging_);
    source_ = folder_ / "Take.webm";
    testing::writeNumberedRecording(source_, {.frames = 120});
    // Saved so tests can prove the source file was only read.
    original_ = readBytes(source_);
    service_ = std::make_unique<ExportService>(
        host_, ExportServiceSettings{{home_, home_ / "Videos", home_ / "Documents"}, staging_, {.threads = 1}});
    registerExportCommands(commands_, *service_);
  }

  // The service is destroyed first, while the folders it was given still exist.
  void TearDown() override {
    service_.reset();
    fs::remove_all(home_);
  }

  static std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // A request with every setting neutral, so only the segments and the fields a test changes alter
  // the output.
  Json request(Json segments) const {
    return {{"source", source_.string()},
            {"folder", folder_.string()},
            {"id", "export-1"},
            {"name", "Take (Edited)"},
            {"segments", std::move(segments)},
            {"transform", {{"scale", 100}, {"posX", 0}, {"posY", 0}, {"rotation", 0}, {"aspectRatio", "16:9"}, {"speed", 1}}},
            {"adjust",
             {{"cropTop", 0}, {"cropBottom", 0}, {"cropLeft", 0}, {"cropRight", 0}, {"backgroundType", "none"},
              {"backgroundColor", "#050608"}, {"backgroundBlur", 12}, {"frameFit", "fit"}}},
            {"effects", {{"brightness", 100}, {"contrast", 100}, {"saturation", 100}, {"blur", 0}, {"grayscale", false}}},
            {"transition", {{"type", "none"}, {"duration", 0.35}}},
            {"audio", {{"volume", 1}, {"muted", false}, {"fadeIn", 0}, {"fadeOut", 0}, {"normalize", false}}},
            {"chapters", Json::array()},
            {"output", {{"width", 320}, {"height", 180}, {"frameRate", 30}, {"videoBitsPerSecond", 1000000}, {"codecs", {"vp8"}}}},
            {"overlays", Json::array()},
            {"mediaLayers", Json::array()}};
  }

  // invokeNow fails unless the command answers exactly once during the call.
  Result<Json> invoke(const std::string& command, const Json& args) { return test_support::invokeNow(commands_, command, args); }

  std::string begin() {
    auto begun = invoke("begin_export", Json::object());
    EXPECT_TRUE(begun) << begun.error();
    // Gives an empty id when begin_export fails; the EXPECT already reports it.
    return begun ? (*begun)["export_id"].get<std::string>() : std::string();
  }

  // Nothing of an export is left: no new file in the folder, no index
  // entry, no staging folder, and the recording untouched.
  void expectNothingLeft(const std::set<std::string>& before) {
    EXPECT_EQ(namesIn(folder_), before);
    auto entries = store::readIndex(folder_.string());
    ASSERT_TRUE(entries);
    EXPECT_TRUE(entries->empty());
    EXPECT_TRUE(fs::is_empty(staging_));
    EXPECT_EQ(readBytes(source_), original_);
  }

  fs::path home_, folder_, staging_, source_;
  std::string original_;
  testing::QueueHost host_;
  std::unique_ptr<ExportService> service_;
  CommandRegistry commands_;
};

TEST_F(ExportServiceTest, SavesTheEditAsANewRecordingWithTheEditsDurationAndChapters) {
  const std::string id = begin();
  // Plays 2–4 s then 0–1 s: a 3 s output, so 90 frames and a duration of "00:03".
  Json edit = request({{{"start", 2}, {"end", 4}}, {{"start", 0}, {"end", 1}}});
  // Chapter times are source seconds. 0.5 s lies in 0–1 s, which plays from output 2 s, so it
  // lands at 2.5 s; 3.0 s lies in 2–4 s, which plays first, so it lands at 1.0 s; 1.5 s falls in
  // the cut piece and is dropped.
  edit["chapters"] = {{{"id", "c1"}, {"label", "Intro"}, {"time", 0.5}},
                      {{"id", "c2"}, {"label", "Cut"}, {"time", 1.5}},
                      {{"id", "c3"}, {"label", "Late"}, {"time", 3.0}}};
  auto started = invoke("start_export", {{"exportId", id}, {"request", edit}});
  ASSERT_TRUE(started) << started.error();
  const Json result = host_.waitForResult();
  ASSERT_EQ(result["outcome"], "saved") << result.dump();

  auto entries = store::readIndex(folder_.string());
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 1u);
  const store::RecordingEntry& entry = entries->front();
  EXPECT_EQ(store::toJson(entry), result["recording"]);
  EXPECT_EQ(entry.id, "export-1");
  EXPECT_EQ(entry.name, "Take (Edited)");
  // The name's parentheses become hyphens in the file name.
  EXPECT_EQ(entry.file_name, "Take -Edited-.webm");
  EXPECT_EQ(entry.duration, "00:03");
  char size[16];
  // The entry's size is the file's bytes divided by 1048576, with one decimal.
  std::snprintf(size, sizeof size, "%.1f", static_cast<double>(fs::file_size(entry.file_path)) / 1048576);
  EXPECT_EQ(entry.size_mb, size);
  // An ISO 8601 UTC time with milliseconds.
  EXPECT_TRUE(std::regex_match(entry.date, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)"))) << entry.date;
  // 2-4 s plays first, then 0-1 s; the chapter at 1.5 s was cut.
  const std::vector<store::ChapterEntry> chapters{{"c3", "Late", 1000, "00:01"}, {"c1", "Intro", 2500, "00:02"}};
  EXPECT_EQ(entry.chapters, chapters);
  EXPECT_EQ(chapterStartsMs(entry.file_path), (std::vector<std::int64_t>{1000, 2500}));
  EXPECT_EQ(readFrames(entry.file_path).size(), 90u);

  std::vector<double> progress;
  // Progress reaches the page as host events; the last one must be exactly 1.
  for (const auto& event : host_.events()) {
    if (event.name == kExportProgressEvent) progress.push_back(event.payload["progress"].get<double>());
  }
  ASSERT_FALSE(progress.empty());
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_DOUBLE_EQ(progress.back(), 1.0);

  // The folder gains only the new recording, the library index and its lock file.
  EXPECT_EQ(namesIn(folder_), (std::set<std::string>{"Take.webm", "Take -Edited-.webm", ".mirelo-recordings.json",
                                                     ".mirelo-recordings.lock"}));
  // Private to its owner, as every recording in the library.
  EXPECT_EQ(fs::status(entry.file_path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(fs::is_empty(staging_));
  EXPECT_EQ(readBytes(source_), original_);
}

TEST_F(ExportServiceTest, ACancelledOrFailedExportLeavesNoFileAndNoEntry) {
  const fs::path garbage = folder_ / "Broken.webm";
  // Made before `before` is taken, so this file is expected to remain.
  std::ofstream(garbage) << std::string(4096, 'x');
  const std::set<std::string> before = namesIn(folder_);
  struct Case {
    const char* what;
    fs::path source;
    bool cancel;
    bool diskFull;
    const char* outcome;
  };
  const Case cases[] = {
      {"cancelled while rendering", source_, true, false, "cancelled"},
      {"a recording that cannot be decoded", garbage, false, false, "failed"},
      {"the disk fills up while writing", source_, false, true, "failed"},
  };
  // Each case has its own host, service and registry, so an earlier case's finished export leaves
  // no state behind; home and staging are shared, which is why every case must leave them as it
  // found them.
  for (const Case& c : cases) {
    testing::QueueHost host;
    ExportService service(host, {{home_, home_ / "Videos", home_ / "Documents"}, staging_, {.threads = 1}});
    CommandRegistry commands;
    registerExportCommands(commands, service);
    auto begun = test_support::invokeNow(commands, "begin_export", Json::object());
    ASSERT_TRUE(begun);
    Json edit = request({{{"start", 0}, {"end", 4}}});
    edit["source"] = c.source.string();
    // A 1920×1080 output gives writes well past the 64 KiB limit and a render still running when
    // the cancel arrives.
    if (c.cancel || c.diskFull) edit["output"]["width"] = 1920, edit["output"]["height"] = 1080;
    // A file size limit makes writes past it fail as on a full disk.
    rlimit unlimited{};
    // The current limit is saved so it can be put back after the export.
    getrlimit(RLIMIT_FSIZE, &unlimited);
    if (c.diskFull) {
      // Ignoring SIGXFSZ makes a write past the limit fail with an error; by default the signal
      // would end the process.
      std::signal(SIGXFSZ, SIG_IGN);
      // Only the soft limit drops to 64 KiB; the hard limit is kept, so restoring the saved value
      // later is allowed.
      const rlimit small{64 * 1024, unlimited.rlim_max};
      setrlimit(RLIMIT_FSIZE, &small);
    }
    ASSERT_TRUE(test_support::invokeNow(commands, "start_export", {{"exportId", (*begun)["export_id"]}, {"request", edit}})) << c.what;
    if (c.cancel) {
      ASSERT_TRUE(test_support::invokeNow(commands, "cancel_export", {{"exportId", (*begun)["export_id"]}})) << c.what;
    }
    const Json result = host.waitForResult();
    // Put back as soon as the export has ended, before the checks, so later cases and tests can
    // write freely.
    setrlimit(RLIMIT_FSIZE, &unlimited);
    EXPECT_EQ(result["outcome"], c.outcome) << c.what << ": " << result.dump();
    expectNothingLeft(before);
  }
}

TEST_F(ExportServiceTest, RefusesWhatItMustNotDo) {
  // The copy lies directly in the home folder, and this must still count as outside the recordings
  // folders.
  const fs::path outside = home_ / "elsewhere.webm";
  fs::copy_file(source_, outside);
  const std::string id = begin();
  Json fromOutside = request({{{"start", 0}, {"end", 1}}});
  fromOutside["source"] = outside.string();
  Json noSegments = request(Json::array());
  struct Case {
    const char* what;
    std::string command;
    Json args;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"a source outside the recordings folders", "start_export", {{"exportId", id}, {"request", fromOutside}},
       "is not in a recordings folder"},
      {"an edit that keeps nothing", "start_export", {{"exportId", id}, {"request", noSegments}}, "segments: the edit keeps nothing"},
      {"an export nobody began", "start_export", {{"exportId", "nope"}, {"request", request({{{"start", 0}, {"end", 1}}})}},
       "There is no export nope."},
      {"a file sent from its middle", "stage_export_media",
       {{"exportId", id}, {"assetId", "a"}, {"type", "image"}, {"offset", 10}, {"data", "AAAA"}}, "from its first byte"},
      {"a kind of file that is not drawn", "stage_export_media",
       {{"exportId", id}, {"assetId", "a"}, {"type", "audio"}, {"offset", 0}, {"data", "AAAA"}}, "expected \"image\" or \"video\""},
  };
  for (const Case& c : cases) {
    auto answer = invoke(c.command, c.args);
    ASSERT_FALSE(answer) << c.what;
    // Errors are matched by substring, so each case names only the part that identifies its
    // reason.
    EXPECT_NE(answer.error().find(c.error), std::string::npos) << c.what << ": " << answer.error();
  }
  // Nothing was started by the refused requests; a good one still starts, and
  // no second export begins while it runs.
  ASSERT_TRUE(invoke("start_export", {{"exportId", id}, {"request", request({{{"start", 0}, {"end", 1}}})}}));
  auto second = invoke("begin_export", Json::object());
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error(), "An export is already running.");
  // Waiting for the result also keeps the fixture from being torn down while the export is still
  // running.
  EXPECT_EQ(host_.waitForResult()["outcome"], "saved");
}

TEST_F(ExportServiceTest, DrawsAnImportedPictureSentInPieces) {
  const std::string id = begin();
  const auto png = testing::encodePng(testing::flatImage(40, 40, {230, 30, 30}, 255));
  // The PNG is sent in two pieces, the second at offset half; a piece that does not start where
  // the file so far ends is refused, as the earlier test shows.
  const std::size_t half = png.size() / 2;
  for (auto [offset, piece] : {std::pair{std::size_t{0}, std::span(png).first(half)},
                               std::pair{half, std::span(png).subspan(half)}}) {
    auto staged = invoke("stage_export_media",
                         {{"exportId", id}, {"assetId", "logo"}, {"type", "image"}, {"offset", offset}, {"data", base64(piece)}});
    ASSERT_TRUE(staged) << staged.error();
  }
  Json edit = request({{{"start", 0}, {"end", 1}}});
  // x 25 and y 50 of a 320×180 frame are (80, 90).
  edit["mediaLayers"] = {{{"assetId", "logo"}, {"x", 25}, {"y", 50}, {"scale", 100}, {"opacity", 100}, {"start", 0}, {"end", 10}}};
  ASSERT_TRUE(invoke("start_export", {{"exportId", id}, {"request", edit}}));
  const Json result = host_.waitForResult();
  ASSERT_EQ(result["outcome"], "saved") << result.dump();
  const auto frames = readFrames(result["recording"]["file_path"].get<std::string>());
  ASSERT_FALSE(frames.empty());
  // Fitted into a square of 45 % of the frame's height (81 pixels) about (80, 90).
  EXPECT_TRUE(testing::near(frames.front().at(80, 90), {230, 30, 30}, 24));
  EXPECT_TRUE(testing::near(frames.front().at(80, 90 - 38), {230, 30, 30}, 24));
  EXPECT_FALSE(testing::near(frames.front().at(80, 90 - 46), {230, 30, 30}, 60));
  // Staged media is removed once the export is saved.
  EXPECT_TRUE(fs::is_empty(staging_));
}

}  // namespace
}  // namespace kavio::exporter
