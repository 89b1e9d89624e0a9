// Moving recordings to the freedesktop.org Trash and back, and renaming them,
// on real files in a temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "lib/store/index_file.h"
#include "lib/store/recording_changes.h"
#include "lib/store/recordings_store.h"
#include "lib/store/trash.h"
#include "store_test_support.h"

namespace kavio::store {
namespace {

using testing::bytesOf;
using testing::makeMeta;
using testing::readText;

// The home Trash lives inside the test's own root: XDG_DATA_HOME points there.
class RecordingChanges : public testing::TempFolderTest {
 protected:
  // The previous value is kept as an optional, so TearDown can tell unset from set and put back
  // exactly what was there for later tests.
  void SetUp() override {
    TempFolderTest::SetUp();
    const char* previous = std::getenv("XDG_DATA_HOME");
    savedDataHome_ = previous ? std::optional<std::string>(previous) : std::nullopt;
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
  }
  void TearDown() override {
    if (savedDataHome_) ::setenv("XDG_DATA_HOME", savedDataHome_->c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    TempFolderTest::TearDown();
  }

  // This is the home Trash under XDG_DATA_HOME: files/ holds trashed files and info/ holds their
  // .trashinfo records.
  std::filesystem::path trash() const { return root_ / "data" / "Trash"; }

  // The helper saves with two chapters and rereads the index, returning the entry as stored with
  // the file name and path the store chose. A missing entry fails the test and yields an empty
  // entry.
  RecordingEntry save(const std::string& id, const std::string& name, const std::string& bytes = "webm bytes") {
    std::vector<ChapterEntry> chapters{{"c1", "Intro", 1500, "00:01"}, {"c2", "Demo", 9000, "00:09"}};
    auto saved = saveRecording(folder(), makeMeta(id, name, "2026-03-01T10:00:00.000Z", chapters), bytesOf(bytes));
    EXPECT_TRUE(saved) << saved.error();
    auto entries = readIndex(folder());
    for (const RecordingEntry& entry : *entries)
      if (entry.id == id) return entry;
    ADD_FAILURE() << "no entry " << id;
    return {};
  }

  std::optional<std::string> savedDataHome_;
};

TEST_F(RecordingChanges, TrashMovesTheFileWithItsRecordAndUndoBringsBackTheVeryEntry) {
  const RecordingEntry kept = save("a", "Keep me");
  const RecordingEntry demo = save("b", "Demo: café");
  const std::string indexBefore = readText(indexPath());

  // Trashing must move the file into files/ under the same name and write a record whose Path is
  // the old location. The listing must then hold only the other entry, unchanged.
  ASSERT_TRUE(trashRecording(folder(), "b"));
  EXPECT_FALSE(std::filesystem::exists(demo.file_path));
  EXPECT_EQ(readText(trash() / "files" / demo.file_name), "webm bytes");
  const std::string info = readText(trash() / "info" / (demo.file_name + ".trashinfo"));
  // rfind with a start position of 0 can only match at the start, so this is a starts-with check.
  EXPECT_EQ(info.rfind("[Trash Info]\nPath=", 0), 0u) << info;
  // The original path, percent-encoded: the space and the dash of "Demo- caf-" stay readable ones.
  EXPECT_NE(info.find("Path=" + std::string("/") ), std::string::npos);
  EXPECT_NE(info.find("Recordings/Demo-%20caf-.webm\n"), std::string::npos) << info;
  EXPECT_NE(info.find("\nDeletionDate=20"), std::string::npos) << info;
  auto listed = listRecordings(folder());
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->size(), 1u);
  EXPECT_EQ(listed->front(), kept);

  // Undo must put the file back and remove both Trash items. The index must hold the identical
  // entry again at the end of the list, with index text of the same length as before.
  ASSERT_TRUE(restoreRecording(folder(), "b"));
  EXPECT_EQ(readText(demo.file_path), "webm bytes");
  EXPECT_FALSE(std::filesystem::exists(trash() / "files" / demo.file_name));
  EXPECT_FALSE(std::filesystem::exists(trash() / "info" / (demo.file_name + ".trashinfo")));
  auto entries = readIndex(folder());
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ(entries->back(), demo) << "name, date, chapters and file as they were";
  EXPECT_EQ(readText(indexPath()).size(), indexBefore.size());

  EXPECT_FALSE(restoreRecording(folder(), "b")) << "a second undo has nothing to bring back";
}

TEST_F(RecordingChanges, TwoRecordingsOfTheSameFileNameGetTwoRecordsInTheTrash) {
  const RecordingEntry first = save("a", "Demo");
  ASSERT_TRUE(trashRecording(folder(), "a"));
  const RecordingEntry second = save("b", "Demo", "other bytes");
  EXPECT_EQ(second.file_name, first.file_name);
  ASSERT_TRUE(trashRecording(folder(), "b"));
  EXPECT_EQ(readText(trash() / "files" / "Demo.webm"), "webm bytes");
  // A second trashed file with the same name gets "Demo.2.webm" in files/ and a matching info
  // record, and undoing "b" restores that file, not the first.
  EXPECT_EQ(readText(trash() / "files" / "Demo.2.webm"), "other bytes");
  EXPECT_TRUE(std::filesystem::exists(trash() / "info" / "Demo.2.webm.trashinfo"));

  ASSERT_TRUE(restoreRecording(folder(), "b"));
  EXPECT_EQ(readText(second.file_path), "other bytes");
}

TEST_F(RecordingChanges, UndoNeverReplacesAFileThatTookTheNameMeanwhile) {
  const RecordingEntry demo = save("a", "Demo");
  ASSERT_TRUE(trashRecording(folder(), "a"));
  // A new file now sits at the old path, so undo fails and keeps both the new file and the trashed
  // copy.
  testing::writeText(demo.file_path, "newer file");
  EXPECT_FALSE(restoreRecording(folder(), "a"));
  EXPECT_EQ(readText(demo.file_path), "newer file");
  EXPECT_EQ(readText(trash() / "files" / "Demo.webm"), "webm bytes");
}

TEST_F(RecordingChanges, AFileEmptiedFromTheTrashCannotComeBackAndIsForgotten) {
  save("a", "Demo");
  ASSERT_TRUE(trashRecording(folder(), "a"));
  // With the file gone from the Trash, undo fails with that message and the record is dropped too,
  // leaving the listing empty.
  std::filesystem::remove(trash() / "files" / "Demo.webm");
  auto refused = restoreRecording(folder(), "a");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "the recording is no longer in the Trash");
  auto listed = listRecordings(folder());
  EXPECT_TRUE(listed && listed->empty());
}

TEST_F(RecordingChanges, WithoutAUsableTrashTheFileStaysAndTheErrorSaysSo) {
  const RecordingEntry demo = save("a", "Demo");
  // A file where the Trash folder should be: no Trash can be made.
  std::filesystem::create_directories(root_ / "data");
  testing::writeText(trash(), "not a folder");
  // Trashing must fail with a message that starts with kTrashUnavailable and leave the file and
  // its entry in place.
  auto refused = trashRecording(folder(), "a");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().rfind(kTrashUnavailable, 0), 0u) << refused.error();
  EXPECT_EQ(readText(demo.file_path), "webm bytes");
  auto listed = listRecordings(folder());
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->size(), 1u);
}

TEST_F(RecordingChanges, RenameFollowsTheFileNamingRulesAndNeverOverwrites) {
  save("taken", "Final cut");
  const RecordingEntry demo = save("a", "Demo");
  struct Case {
    std::string name;
    std::string fileName;
  };
  // Each case renames the same recording "a", starting from the file name the previous case left.
  // The second case keeps "Final cut (1).webm" only because the first case gave it that name.
  for (const Case& step : std::vector<Case>{
           {"Final cut", "Final cut (1).webm"},   // the name is taken: the next free one
           {" Final  cut", "Final cut (1).webm"},  // the same file stem: the file keeps its name
           {"Ünïcode: 1/2", "-n-code- 1-2.webm"},  // the entry keeps the name as typed
       }) {
    auto renamed = renameRecording(folder(), "a", step.name);
    ASSERT_TRUE(renamed) << renamed.error();
    EXPECT_EQ(renamed->name, step.name);
    EXPECT_EQ(renamed->file_name, step.fileName);
    EXPECT_EQ(readText(renamed->file_path), "webm bytes");
    EXPECT_EQ(renamed->chapters, demo.chapters);
    EXPECT_EQ(renamed->date, demo.date);
  }
  EXPECT_EQ(readText(inFolder("Final cut.webm")), "webm bytes") << "the other recording is untouched";
  // The first rename moved Demo.webm away, and renaming an unknown id fails.
  EXPECT_FALSE(std::filesystem::exists(demo.file_path));
  EXPECT_FALSE(renameRecording(folder(), "missing", "Anything"));
}

}  // namespace
}  // namespace kavio::store
