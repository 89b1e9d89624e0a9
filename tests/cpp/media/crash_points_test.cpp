// A process can die at any instant of a recording's life: while it records,
// and at every step of finishing it. Each case leaves the folder exactly as
// the real code does at that point (or as a kill there would), then the next
// start's recovery must give one listed recording with its name and
// chapters, every frame, and nothing left over.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>

#include "lib/store/index_file.h"
#include "lib/store/pending_completion.h"
#include "lib/store/pending_recording.h"
#include "lib/store/pending_sidecar.h"
#include "lib/store/recordings_store.h"
#include "lib/store/recovery.h"
#include "media/media_test_support.h"
#include "store/store_test_support.h"

namespace kavio::store {
namespace {

namespace fs = std::filesystem;
using namespace kavio::media::testing;
using namespace kavio::store::testing;

const std::vector<ChapterEntry> kChapters = {ChapterEntry{"c1", "Intro", 500, "00:00"}};
constexpr const char* kId = "5b0a3c9e-0000-4000-8000-0000000000c1";

std::string webmBytes() { return readText(chromiumRecording()); }
// Too damaged to rewrite, too large to be nothing: kept as it is.
std::string oddBytes() { return std::string(300'000, '\x42'); }

class CrashPointTest;

struct CrashPoint {
  const char* name;
  std::function<std::string()> bytes;
  // Leaves the folder as a process dying at this point leaves it.
  std::function<void(CrashPointTest&)> die;

  friend void PrintTo(const CrashPoint& point, std::ostream* out) { *out << point.name; }
};

class CrashPointTest : public TempFolderTest, public ::testing::WithParamInterface<CrashPoint> {
 public:
  std::string folder() const { return TempFolderTest::folder(); }
  PendingNames names() const { return pendingNamesFor(folder(), kId); }

  // The recording so far and its sidecar, as while recording.
  void record() {
    fs::create_directories(folder());
    writeText(names().media, GetParam().bytes());
    RecordingEntry details;
    details.id = kId;
    details.name = "Demo talk";
    details.chapters = kChapters;
    ASSERT_TRUE(writeSidecar(names().sidecar, details).ok());
  }

  // What finishing knows once the page has sent the metadata.
  RecordingEntry finishDetails() const {
    return RecordingEntry{kId, "Demo talk", "", "", "00:02", "0.1", "2026-03-01T10:00:00.000Z", kChapters};
  }

  // Runs `steps` with the pending file open and locked, as the finishing
  // process holds it; the lock ends when the process dies.
  void whileFinishing(const std::function<void(const FileDescriptor&)>& steps) {
    FileDescriptor media(::open(names().media.c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_TRUE(media.isOpen());
    ASSERT_TRUE(*tryLockExclusive(media));
    steps(media);
  }

  // The final name chosen and written to the sidecar, nothing else yet.
  void chooseTheName() {
    RecordingEntry details = finishDetails();
    details.file_name = "Demo talk.webm";
    details.file_path = (fs::path(folder()) / details.file_name).string();
    ASSERT_TRUE(writeSidecar(names().sidecar, details).ok());
  }

  void place(std::optional<FinishedRecording>& placed) {
    whileFinishing([&](const FileDescriptor& media) {
      auto result = placePending(folder(), names(), media, finishDetails());
      ASSERT_TRUE(result.ok()) << result.error();
      placed = *result;
    });
  }

  std::vector<std::string> leftovers() const {
    std::vector<std::string> found;
    for (const auto& item : fs::directory_iterator(folder())) {
      const std::string name = item.path().filename();
      if (name.starts_with(".mirelo-pending-") || name.starts_with(".mirelo-recordings.json.")) found.push_back(name);
    }
    return found;
  }
};

TEST_P(CrashPointTest, TheNextStartListsTheRecordingOnceWithItsNameChaptersAndFrames) {
  record();
  GetParam().die(*this);

  auto recovered = recoverAbandoned(folder());
  ASSERT_TRUE(recovered.ok()) << recovered.error();
  auto listed = listRecordings(folder());
  ASSERT_TRUE(listed.ok()) << listed.error();
  ASSERT_EQ(listed->size(), 1u);
  const RecordingEntry& entry = listed->front();
  EXPECT_EQ(entry.id, kId);
  EXPECT_EQ(entry.name, "Demo talk");
  EXPECT_EQ(entry.file_name, "Demo talk.webm");
  EXPECT_EQ(entry.chapters, kChapters);
  EXPECT_EQ(leftovers(), std::vector<std::string>{});

  const std::string original = (root_ / "original.webm").string();
  writeText(original, GetParam().bytes());
  if (GetParam().bytes() == oddBytes()) {
    EXPECT_EQ(readText(entry.file_path), oddBytes());
  } else {
    EXPECT_EQ(packetList(entry.file_path), packetList(original));
    EXPECT_NE(probedDuration(entry.file_path), "N/A");
  }

  auto again = recoverAbandoned(folder());
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_TRUE(again->empty());
  EXPECT_EQ(listRecordings(folder())->size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Points, CrashPointTest,
    ::testing::Values(
        CrashPoint{"WhileRecording", webmBytes, [](CrashPointTest&) {}},
        CrashPoint{"AfterTheFinalNameWasChosen", webmBytes, [](CrashPointTest& test) { test.chooseTheName(); }},
        CrashPoint{"DuringTheRewrite", webmBytes,
                   [](CrashPointTest& test) {
                     test.chooseTheName();
                     writeText(test.names().finalizing, webmBytes().substr(0, 5000));
                   }},
        CrashPoint{"AfterTheRewrittenFileTookItsName", webmBytes,
                   [](CrashPointTest& test) {
                     std::optional<FinishedRecording> placed;
                     test.place(placed);
                   }},
        CrashPoint{"AfterAnUnrewritableFileTookItsName", oddBytes,
                   [](CrashPointTest& test) {
                     std::optional<FinishedRecording> placed;
                     test.place(placed);
                   }},
        CrashPoint{"DuringTheIndexWrite", webmBytes,
                   [](CrashPointTest& test) {
                     std::optional<FinishedRecording> placed;
                     test.place(placed);
                     writeText(fs::path(test.folder()) / ".mirelo-recordings.json.Xy12ab", "[\n  {");
                   }},
        CrashPoint{"AfterTheIndexWasWritten", webmBytes,
                   [](CrashPointTest& test) {
                     std::optional<FinishedRecording> placed;
                     test.place(placed);
                     ASSERT_TRUE(addIndexEntry(test.folder(), placed->entry).ok());
                   }},
        CrashPoint{"BeforeTheSidecarWasRemoved", webmBytes,
                   [](CrashPointTest& test) {
                     test.whileFinishing([&](const FileDescriptor& media) {
                       auto finished = completePending(test.folder(), test.names(), media, test.finishDetails());
                       ASSERT_TRUE(finished.ok()) << finished.error();
                       ASSERT_TRUE(writeSidecar(test.names().sidecar, finished->entry).ok());
                     });
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// The recording in progress of a live process is never touched, whatever
// stage its files are at.
class RecordingInProgress : public TempFolderTest {};

TEST_F(RecordingInProgress, IsLeftAloneByRecoveryAndStillFinishes) {
  auto recording = PendingRecording::create(folder(), "Live", kChapters);
  ASSERT_TRUE(recording.ok()) << recording.error();
  const std::string bytes = webmBytes();
  ASSERT_TRUE(recording->append({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}).ok());

  auto recovered = recoverAbandoned(folder());
  ASSERT_TRUE(recovered.ok()) << recovered.error();
  EXPECT_TRUE(recovered->empty());
  EXPECT_EQ(fs::file_size(recording->names().media), bytes.size());
  EXPECT_TRUE(fs::exists(recording->names().sidecar));

  auto finished = recording->finish(RecordingMetadata{"live", "Live", "00:02", "0.1", "2026-03-01T10:00:00.000Z", kChapters});
  ASSERT_TRUE(finished.ok()) << finished.error();
  EXPECT_TRUE(finished->finalized) << finished->finalize_error;
  EXPECT_EQ(listRecordings(folder())->size(), 1u);
}

}  // namespace
}  // namespace kavio::store
