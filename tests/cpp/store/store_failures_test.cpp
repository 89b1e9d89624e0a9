// Each row of the store's failure table: the error text and what survives.
// Tests run as root in CI, where permission bits stop nothing, so failures
// are provoked with things root cannot get past either: a regular file where
// a folder must be, a folder where a file must be, a file size limit, a
// read-only mount.
#include <filesystem>
#include <string>
#include <vector>

#include "lib/store/index_file.h"
#include "lib/store/pending_uploads.h"
#include "lib/store/recordings_store.h"
#include "lib/store/save_folder.h"
#include "store_test_support.h"

namespace kavio::store {
namespace {

using testing::bytesOf;
using testing::FileSizeLimit;
using testing::makeMeta;
using testing::readText;
using testing::writeText;

class StoreFailures : public testing::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    ASSERT_TRUE(saveRecording(folder(), makeMeta("first", "First"), bytesOf("first bytes")).ok());
    indexBefore_ = readText(indexPath());
  }

  void expectIndexUnchanged() { EXPECT_EQ(readText(indexPath()), indexBefore_); }

  std::string indexBefore_;
};

TEST_F(StoreFailures, FolderThatCannotBeCreatedChangesNothing) {
  const std::string blocked = inFolder("First.webm").string() + "/sub";
  PendingUploads uploads;
  EXPECT_EQ(ensureSaveFolder(blocked).error(), "Not a directory");
  EXPECT_EQ(saveRecording(blocked, makeMeta("x", "X"), bytesOf("x")).error(), "Not a directory");
  EXPECT_EQ(listRecordings(blocked).error(), "Not a directory");
  EXPECT_EQ(uploads.begin(blocked, "X", {}, "main").error(), "Not a directory");
  EXPECT_EQ(readText(inFolder("First.webm")), "first bytes");
  expectIndexUnchanged();
}

TEST_F(StoreFailures, MediaFileThatCannotBeWrittenLeavesTheIndex) {
  FileSizeLimit limit(4);
  auto saved = saveRecording(folder(), makeMeta("big", "Big"), bytesOf("more than four bytes"));
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), "File too large");
  expectIndexUnchanged();
}

TEST_F(StoreFailures, UnreadableIndexFailsEveryCommandAndIsNotRepaired) {
  std::filesystem::remove(indexPath());
  std::filesystem::create_directory(indexPath());
  EXPECT_EQ(listRecordings(folder()).error(), "the recordings index is not a regular file");
  EXPECT_EQ(deleteRecording(folder(), "first").error(), "the recordings index is not a regular file");
  EXPECT_TRUE(std::filesystem::is_directory(indexPath()));
  EXPECT_EQ(readText(inFolder("First.webm")), "first bytes");
}

TEST_F(StoreFailures, CorruptIndexFailsEveryCommandAndIsNeverOverwritten) {
  std::string corrupt = indexBefore_;
  corrupt.erase(corrupt.find(",\n    \"chapters\": []"), std::string("\n    \"chapters\": []").size() + 1);
  writeText(indexPath(), corrupt);
  indexBefore_ = corrupt;
  const std::string missing = "missing field `chapters` at line 10 column 3";

  EXPECT_EQ(listRecordings(folder()).error(), missing);
  EXPECT_EQ(deleteRecording(folder(), "first").error(), missing);
  EXPECT_EQ(saveRecording(folder(), makeMeta("second", "Second"), bytesOf("second")).error(), missing);
  expectIndexUnchanged();
  // The save's bytes stay on disk, unlisted; the listed file is untouched.
  EXPECT_EQ(readText(inFolder("Second.webm")), "second");
  EXPECT_EQ(readText(inFolder("First.webm")), "first bytes");
}

TEST_F(StoreFailures, IndexNotUtf8IsReportedAndLeftAlone) {
  const std::string broken = "[\"\xff\"]";
  writeText(indexPath(), broken);
  indexBefore_ = broken;
  EXPECT_EQ(listRecordings(folder()).error(), "the index is not valid UTF-8 text: invalid byte at line 1 column 3");
  expectIndexUnchanged();
}

TEST_F(StoreFailures, IndexThatCannotBeWrittenKeepsTheOldIndexAndTheNewFile) {
  // Every change takes the lock file beside the index first; a folder in its
  // place makes the change fail without touching the index itself.
  std::filesystem::remove(inFolder(".mirelo-recordings.lock"));
  std::filesystem::create_directory(inFolder(".mirelo-recordings.lock"));

  EXPECT_EQ(saveRecording(folder(), makeMeta("second", "Second"), bytesOf("second")).error(), "Is a directory");
  EXPECT_EQ(readText(inFolder("Second.webm")), "second");
  expectIndexUnchanged();

  // Listing needs no write: the entry whose file is gone is left out, and
  // the index keeps it until a listing can drop it.
  std::filesystem::remove(inFolder("First.webm"));
  auto listed = listRecordings(folder());
  ASSERT_TRUE(listed.ok()) << listed.error();
  EXPECT_TRUE(listed->empty());
  expectIndexUnchanged();

  EXPECT_EQ(deleteRecording(folder(), "first").error(), "Is a directory");
  expectIndexUnchanged();
}

TEST_F(StoreFailures, IndexWriteFailingMidwayKeepsTheOldIndexWhole) {
  const std::vector<ChapterEntry> chapters = {ChapterEntry{"c", std::string(4096, 'l'), 0, "00:00"}};
  FileSizeLimit limit(indexBefore_.size() + 100);
  EXPECT_EQ(saveRecording(folder(), makeMeta("second", "Second", "2026-01-01T00:00:00.000Z", chapters), bytesOf("x"))
                .error(),
            "File too large");
  expectIndexUnchanged();
  for (const auto& item : std::filesystem::directory_iterator(folder())) {
    EXPECT_FALSE(item.path().filename().string().starts_with(".mirelo-recordings.json."))
        << "left behind: " << item.path();
  }
}

TEST_F(StoreFailures, FileThatCannotBeRemovedKeepsFileAndEntry) {
  testing::ReadOnlyFolder readOnly(folder());
  ASSERT_TRUE(readOnly.ok()) << readOnly.why();
  EXPECT_FALSE(deleteRecording(folder(), "first").ok());
  EXPECT_EQ(readText(inFolder("First.webm")), "first bytes");
  expectIndexUnchanged();
}

}  // namespace
}  // namespace kavio::store
