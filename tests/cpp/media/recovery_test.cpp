// Recordings left behind as pending files by a crash, a kill or a quit, and
// the finishing of uploads and saves, which now also finalize the file.
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <regex>
#include <span>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "lib/store/pending_uploads.h"
#include "lib/store/recordings_store.h"
#include "lib/store/recovered_recording.h"
#include "lib/store/recovery.h"
#include "media/media_test_support.h"
#include "store/store_test_support.h"

namespace kavio::store {
namespace {

namespace fs = std::filesystem;
using namespace kavio::media::testing;
using namespace kavio::store::testing;

// 2026-12-15T14:03:07.250Z, the modification time given to pending files.
constexpr std::timespec kModified{1797343387, 250'000'000};

// Setting TZ and calling tzset makes local-time formatting, and so the recovered names checked
// below, read as UTC. The setting stays in effect for the whole process, not just for the object's
// lifetime.
class UtcTimeZone {
 public:
  UtcTimeZone() {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
};

// A view over the string's own bytes with nothing copied, so it is valid only while `text` lives
// and is unchanged. Each call below passes a string that outlives the call it is given to.
std::span<const std::uint8_t> asBytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Members are built in declaration order before SetUp runs, so utc_ has already switched the
// process to UTC before any pending file is named or recovered.
class RecoveryTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    // Pending files are written straight into folder(), so it must exist first; create_directories
    // is harmless if it already does.
    fs::create_directories(folder());
  }

  // A pending file from an earlier run: as a crash leaves it.
  fs::path leavePendingFile(const std::string& uploadId, const std::string& bytes) {
    // The ".mirelo-pending-<id>.webm" form is what recovery looks for. The EveryAbandonedFile test
    // shows that a ".mirelo-pending-notes.txt" file is left alone.
    const fs::path path = inFolder(".mirelo-pending-" + uploadId + ".webm");
    writeText(path, bytes);
    // Both access and modification times are pinned to kModified. The expected entry name and date
    // are built from that modification time, so they do not depend on when the test runs.
    const std::timespec times[2] = {kModified, kModified};
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions that
    // return void.
    EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    return path;
  }

  UtcTimeZone utc_;
  PendingUploads uploads_;
};

// One abandoned-file case. `bytes` is a function, so the fixture is read only when that case runs.
// `recovered` says whether a library entry should result, and `duration` is that entry's expected
// text.
struct AbandonedFile {
  const char* name;
  std::function<std::string()> bytes;
  bool recovered;
  const char* duration;  // of the recovered entry

  // gtest calls this to print the parameter in failure messages, so a failure shows the case name
  // instead of raw struct bytes.
  friend void PrintTo(const AbandonedFile& file, std::ostream* out) { *out << file.name; }
};

class AbandonedFileTest : public RecoveryTest, public ::testing::WithParamInterface<AbandonedFile> {};

TEST_P(AbandonedFileTest, IsRecoveredOrDeleted) {
  const AbandonedFile& input = GetParam();
  const std::string bytes = input.bytes();
  const fs::path pending = leavePendingFile("5b0a3c9e-0000-4000-8000-000000000001", bytes);

  // Recovery works from the folder alone and returns the entries it made, which are compared below
  // with what listRecordings finds on disk.
  auto recovered = recoverAbandoned(folder());
  ASSERT_TRUE(recovered) << recovered.error();

  // The pending file must be gone whether it was turned into a recording or thrown away.
  EXPECT_FALSE(fs::exists(pending));
  auto listed = listRecordings(folder());
  ASSERT_TRUE(listed) << listed.error();
  if (!input.recovered) {
    EXPECT_TRUE(recovered->empty());
    EXPECT_TRUE(listed->empty());
    return;
  }
  ASSERT_EQ(recovered->size(), 1u);
  ASSERT_EQ(listed->size(), 1u);
  const RecordingEntry& entry = listed->front();
  // The display name keeps only hours and minutes of the modification time; the file name uses a
  // hyphen in place of the colon.
  EXPECT_EQ(entry.name, "Recovered recording 2026-12-15 14:03");
  EXPECT_EQ(entry.file_name, "Recovered recording 2026-12-15 14-03.webm");
  EXPECT_EQ(entry.file_path, recovered->front().file_path);
  // The date keeps the milliseconds taken from the file's modification time.
  EXPECT_EQ(entry.date, "2026-12-15T14:03:07.250Z");
  EXPECT_EQ(entry.duration, input.duration);
  // The size is checked against the file as it is on disk after recovery rewrote it, not against
  // the pending bytes.
  EXPECT_EQ(entry.size_mb, sizeMebibytesText(fs::file_size(entry.file_path)));
  EXPECT_TRUE(entry.chapters.empty());
  // The id must have the random-UUID shape: a 4 opening the third group, and 8, 9, a or b opening
  // the fourth.
  EXPECT_TRUE(std::regex_match(entry.id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
}

INSTANTIATE_TEST_SUITE_P(
    Recovery, AbandonedFileTest,
    ::testing::Values(
        AbandonedFile{"ChromiumRecording", [] { return readText(chromiumRecording()); }, true, "00:02"},
        AbandonedFile{"CutShortInTheLastChunk",
                      [] {
                        const std::string whole = readText(chromiumRecording());
                        // Dropping the last 5000 bytes leaves the final chunk incomplete, as a
                        // kill during a write would; the case still expects a recording of 00:02.
                        return whole.substr(0, whole.size() - 5000);
                      },
                      true, "00:02"},
        AbandonedFile{"Empty", [] { return std::string(); }, false, ""},
        AbandonedFile{"TinyAndNotWebm", [] { return std::string(1023, 'x'); }, false, ""},
        // Not readable, but too big to be nothing: kept as it is.
        AbandonedFile{"LargeAndNotWebm", [] { return std::string(4096, 'x'); }, true, "00:00"}),
    [](const auto& info) { return std::string(info.param.name); });

// A recovered file must gain a duration, and so be finalized, while its packets, timestamps and
// data hashes stay identical to the input.
TEST_F(RecoveryTest, RecoveredRecordingIsFinalizedAndKeepsItsFrames) {
  const auto framesBefore = packetList(chromiumRecording());
  leavePendingFile("5b0a3c9e-0000-4000-8000-000000000002", readText(chromiumRecording()));

  auto recovered = recoverAbandoned(folder());
  ASSERT_TRUE(recovered) << recovered.error();
  ASSERT_EQ(recovered->size(), 1u);

  EXPECT_NE(probedDuration(recovered->front().file_path), "N/A");
  EXPECT_EQ(packetList(recovered->front().file_path), framesBefore);
}

TEST_F(RecoveryTest, UploadOpenInThisProcessIsLeftAloneAndStillFinishes) {
  // An upload begun through this process's PendingUploads, with its first 50000 bytes written,
  // while a separate pending file from an earlier run sits beside it.
  auto ticket = uploads_.begin(folder(), "Live", {}, "main");
  ASSERT_TRUE(ticket) << ticket.error();
  const std::string recording = readText(chromiumRecording());
  ASSERT_TRUE(uploads_.append(ticket->upload_id, 0, asBytes(recording.substr(0, 50000))));
  leavePendingFile("5b0a3c9e-0000-4000-8000-000000000003", recording);

  auto recovered = recoverAbandoned(folder());
  ASSERT_TRUE(recovered) << recovered.error();

  // Only the leftover file is recovered; the upload still open keeps its 50000 bytes untouched.
  EXPECT_EQ(recovered->size(), 1u);
  EXPECT_EQ(fs::file_size(ticket->pending_path), 50000u);
  // The open upload then continues from offset 50000 and finishes normally, giving two library
  // entries: the recovered one and the saved one.
  ASSERT_TRUE(uploads_.append(ticket->upload_id, 50000, asBytes(recording.substr(50000))));
  auto saved = uploads_.finish(ticket->upload_id, folder(), makeMeta("live", "Live"));
  ASSERT_TRUE(saved) << saved.error();
  auto listed = listRecordings(folder());
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->size(), 2u);
}

TEST_F(RecoveryTest, EveryAbandonedFileIsRecoveredAndLeftoversOfAnInterruptedRewriteGo) {
  leavePendingFile("5b0a3c9e-0000-4000-8000-000000000004", readText(chromiumRecording()));
  leavePendingFile("5b0a3c9e-0000-4000-8000-000000000005", readText(chromiumRecording()));
  // A half-written rewrite beside one pending file. Recovery must delete it, while the file that
  // is not a .webm keeps its place.
  const fs::path leftover = media::finalizingPathFor(inFolder(".mirelo-pending-5b0a3c9e-0000-4000-8000-000000000004.webm"));
  writeText(leftover, "half a rewrite");
  const fs::path unrelated = inFolder(".mirelo-pending-notes.txt");
  writeText(unrelated, "not a pending recording");

  auto recovered = recoverAbandoned(folder());
  ASSERT_TRUE(recovered) << recovered.error();

  ASSERT_EQ(recovered->size(), 2u);
  // Both pending files share kModified and so the same base name; recovery must still give them
  // different file names.
  EXPECT_NE(recovered->at(0).file_name, recovered->at(1).file_name);
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_TRUE(fs::exists(unrelated));
  // A second pass finds nothing, because every pending file was consumed by the first.
  auto again = recoverAbandoned(folder());
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->empty());
}

TEST_F(RecoveryTest, FolderThatDoesNotExistHoldsNothing) {
  // A missing folder is a success with no entries, and recovery must not create it.
  auto recovered = recoverAbandoned((root_ / "missing").string());
  ASSERT_TRUE(recovered) << recovered.error();
  EXPECT_TRUE(recovered->empty());
  EXPECT_FALSE(fs::exists(root_ / "missing"));
}

// Both ways a recording reaches the library finalize it the same way, and
// keep bytes that cannot be rewritten exactly as they came.
struct SaveRoute {
  const char* name;
  // Either way of saving gets the same inputs and returns a SavedFile, so one set of tests covers
  // both routes.
  std::function<Result<SavedFile>(PendingUploads&, const std::string&, const RecordingMetadata&, const std::string&)> save;

  friend void PrintTo(const SaveRoute& route, std::ostream* out) { *out << route.name; }
};

class SaveRouteTest : public RecoveryTest, public ::testing::WithParamInterface<SaveRoute> {};

TEST_P(SaveRouteTest, FinalizesWithTheChapters) {
  // The 1500 here becomes a chapter start of 1.5 s in the probed output below.
  const std::vector<ChapterEntry> chapters{{"m1", "Intro", 0, "00:00"}, {"m2", "Demo", 1500, "00:01"}};
  auto saved = GetParam().save(uploads_, folder(), makeMeta("r1", "Demo", "2026-03-01T10:00:00.000Z", chapters),
                               readText(chromiumRecording()));
  ASSERT_TRUE(saved) << saved.error();

  // The written duration must be within 50 ms of where the input's last packet ends.
  EXPECT_NEAR(std::stod(probedDuration(saved->file_path)), lastPacketEnd(chromiumRecording()), 0.05);
  const auto probed = probedChapters(saved->file_path);
  ASSERT_EQ(probed.size(), 2u);
  // A chapter ends where the next one starts, so "Intro" runs from 0 to 1.5 s.
  EXPECT_EQ(probed[0], "0.000000,1.500000,Intro");
  // The last chapter's end depends on the computed duration, so only its start is checked.
  EXPECT_EQ(probed[1].substr(0, 9), "1.500000,");
  EXPECT_EQ(packetList(saved->file_path), packetList(chromiumRecording()));
}

TEST_P(SaveRouteTest, KeepsBytesThatAreNotWebm) {
  // 300000 identical bytes, which are not WebM. The upload route sends them as ten 30000-byte
  // pieces.
  const std::string bytes(300'000, '\x42');
  auto saved = GetParam().save(uploads_, folder(), makeMeta("r2", "Odd"), bytes);
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ(readText(saved->file_path), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, SaveRouteTest,
    ::testing::Values(
        SaveRoute{"UploadInPieces",
                  [](PendingUploads& uploads, const std::string& folder, const RecordingMetadata& meta,
                     const std::string& bytes) -> Result<SavedFile> {
                    auto ticket = uploads.begin(folder, meta.name, {}, "main");
                    // takeError moves the failure out, so the error text reaches the test's
                    // failure message.
                    if (!ticket) return std::move(ticket).takeError();
                    constexpr std::size_t kPiece = 30'000;
                    // Offsets run 0, 30000, 60000 and so on. substr returns a shorter final piece
                    // when the length is not a multiple of kPiece.
                    for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
                      Status appended = uploads.append(ticket->upload_id, at, asBytes(bytes.substr(at, kPiece)));
                      if (!appended) return std::move(appended).takeError();
                    }
                    auto finished = uploads.finish(ticket->upload_id, folder, meta);
                    if (!finished) return std::move(finished).takeError();
                    // Reduced to the same SavedFile shape that saveRecording returns.
                    return SavedFile{finished->entry.file_path, finished->entry.file_name};
                  }},
        SaveRoute{"SaveRecording",
                  [](PendingUploads&, const std::string& folder, const RecordingMetadata& meta,
                     const std::string& bytes) { return saveRecording(folder, meta, asBytes(bytes)); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct DurationCase {
  std::uint64_t milliseconds;
  const char* text;
};

// Durations are truncated to whole seconds, so 999 gives 00:00 and 59999 gives 00:59. An hours
// field appears from 3600000 on, and hours may exceed two digits: 360000000 gives 100:00:00.
TEST(RecoveredRecordingTexts, DurationIsMinutesAndSecondsThenHours) {
  const DurationCase cases[] = {{0, "00:00"},          {999, "00:00"},         {59'999, "00:59"},
                                {60'000, "01:00"},     {3'599'999, "59:59"},   {3'600'000, "01:00:00"},
                                {45'296'000, "12:34:56"}, {360'000'000, "100:00:00"}};
  for (const DurationCase& each : cases) EXPECT_EQ(durationText(each.milliseconds), each.text) << each.milliseconds;
}

TEST(RecoveredRecordingTexts, SizeDateAndName) {
  // A plain TEST has no fixture, so it sets UTC itself.
  UtcTimeZone utc;
  EXPECT_EQ(sizeMebibytesText(0), "0.0");
  EXPECT_EQ(sizeMebibytesText(1'048'576), "1.0");
  // One decimal of mebibytes: 1572864 / 1048576 = 1.5.
  EXPECT_EQ(sizeMebibytesText(1'572'864), "1.5");
  EXPECT_EQ(sizeMebibytesText(1'073'741'824), "1024.0");
  EXPECT_EQ(isoUtcWithMilliseconds(kModified), "2026-12-15T14:03:07.250Z");
  // Fractions are truncated, not rounded: 999999999 ns gives .999, not a carry into the next
  // second.
  EXPECT_EQ(isoUtcWithMilliseconds({0, 999'999'999}), "1970-01-01T00:00:00.999Z");
  EXPECT_EQ(recoveredRecordingName(kModified.tv_sec), "Recovered recording 2026-12-15 14:03");
  ::setenv("TZ", "Asia/Kolkata", 1);
  ::tzset();
  // The name uses local time: in Asia/Kolkata the same instant reads five and a half hours later,
  // so 14:03 becomes 19:33.
  EXPECT_EQ(recoveredRecordingName(kModified.tv_sec), "Recovered recording 2026-12-15 19:33");
  ::setenv("TZ", "UTC", 1);
  ::tzset();
}

}  // namespace
}  // namespace kavio::store
