/*
 * Exercises the recordings store against a real temporary folder: saving media bytes with their
 * metadata, listing, and deleting by id. Each result is checked both through the index read back
 * with readIndex and through the files left in the folder. The fixture helpers wrap saveRecording,
 * readIndex and listRecordings, record a gtest failure when one returns an error, and hand back an
 * empty value so the test goes on to report its own mismatches. Listing is checked for its
 * returned order and for its effect on the stored index, since it may drop entries whose file is
 * gone. Several tests hand-edit the index to reach states a save never produces.
 */
#include "lib/store/recordings_store.h"

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "lib/store/index_file.h"
#include "store_test_support.h"

namespace kavio::store {
namespace {

using testing::bytesOf;
using testing::makeMeta;
using testing::readText;
using testing::writeText;

class RecordingsStore : public testing::TempFolderTest {
 protected:
  // A failed save still returns a default SavedFile, so later equality checks fail visibly instead
  // of the test stopping at the helper.
  SavedFile save(const RecordingMetadata& meta, const std::string& bytes = "webm bytes") {
    auto saved = saveRecording(folder(), meta, bytesOf(bytes));
    EXPECT_TRUE(saved.ok()) << saved.error();
    return saved.ok() ? *saved : SavedFile{};
  }

  // Reads the index exactly as stored, in file order, without the sorting or dropping that listing
  // applies.
  std::vector<RecordingEntry> storedEntries() {
    auto entries = readIndex(folder());
    EXPECT_TRUE(entries.ok()) << entries.error();
    return entries.ok() ? *entries : std::vector<RecordingEntry>{};
  }

  // Goes through listRecordings, so the ids come in listing order and any pruning of the index
  // happens as a side effect.
  std::vector<std::string> listedIds() {
    auto entries = listRecordings(folder());
    EXPECT_TRUE(entries.ok()) << entries.error();
    std::vector<std::string> ids;
    if (entries.ok()) {
      for (const RecordingEntry& entry : *entries) ids.push_back(entry.id);
    }
    return ids;
  }
};

// folder() does not exist in a fresh fixture, so this checks that a missing folder lists as empty
// rather than as an error and is not created by the listing.
TEST_F(RecordingsStore, ListingAMissingFolderGivesNothingAndCreatesNothing) {
  auto entries = listRecordings(folder());
  ASSERT_TRUE(entries.ok()) << entries.error();
  EXPECT_TRUE(entries->empty());
  EXPECT_FALSE(std::filesystem::exists(folder()));
}

TEST_F(RecordingsStore, ListingWithNothingToDropLeavesTheIndexAlone) {
  save(makeMeta("a", "Alpha"));
  // Comparing inode numbers catches a rewrite done by writing a new file and renaming it over the
  // index, which gives a new inode even when the text is identical.
  struct stat before {};
  ASSERT_EQ(::stat(indexPath().c_str(), &before), 0);
  EXPECT_EQ(listedIds(), std::vector<std::string>{"a"});
  struct stat after {};
  ASSERT_EQ(::stat(indexPath().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "a listing that changed nothing replaced the index";
}

// With Gone.webm removed, listing would normally prune that entry from the index; here the folder
// cannot be written, yet the listing must still succeed and leave the entry out of its result.
TEST_F(RecordingsStore, ReadOnlyFolderIsStillListed) {
  save(makeMeta("kept", "Kept"));
  save(makeMeta("gone", "Gone"));
  std::filesystem::remove(inFolder("Gone.webm"));
  testing::ReadOnlyFolder readOnly(folder());
  ASSERT_TRUE(readOnly.ok()) << readOnly.why();
  EXPECT_EQ(listedIds(), std::vector<std::string>{"kept"});
}

TEST_F(RecordingsStore, SavedFilesFolderAndIndexAreTheOwnersOnly) {
  const SavedFile saved = save(makeMeta("a", "Alpha"));
  const auto mode = [](const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    // Masks off the file type bits so only the permission bits are compared, e.g. a regular file's
    // 0100600 becomes 0600.
    return info.st_mode & 0777;
  };
  EXPECT_EQ(mode(folder()), 0700u);
  EXPECT_EQ(mode(saved.file_path), 0600u);
  EXPECT_EQ(mode(indexPath()), 0600u);
}

TEST_F(RecordingsStore, SaveWritesTheBytesAndAppendsTheEntry) {
  const std::vector<ChapterEntry> chapters = {ChapterEntry{"c1", "Intro", 1500, "00:01"}};
  const RecordingMetadata meta = makeMeta("id-1", "Recording 1/5/2026 3:04 PM", "2026-03-01T10:00:00.000Z", chapters);
  // Built with an explicit length so the leading NUL byte is kept; a plain literal would end at
  // it.
  const SavedFile saved = save(meta, std::string("\0\x1a\x45\xdf\xa3", 5));

  // Each '/' and ':' of the display name becomes '-', while spaces and digits pass through
  // unchanged.
  const std::string expectedName = "Recording 1-5-2026 3-04 PM.webm";
  EXPECT_EQ(saved, (SavedFile{folder() + "/" + expectedName, expectedName}));
  EXPECT_EQ(readText(inFolder(expectedName)), std::string("\0\x1a\x45\xdf\xa3", 5));
  // Duration and size come from makeMeta's fixed values, and file_path is the full path the save
  // returned.
  const std::vector<RecordingEntry> expected = {RecordingEntry{"id-1", "Recording 1/5/2026 3:04 PM", expectedName,
                                                               saved.file_path, "00:42", "1.5",
                                                               "2026-03-01T10:00:00.000Z", chapters}};
  EXPECT_EQ(storedEntries(), expected);
}

TEST_F(RecordingsStore, RepeatedNamesGetNumberedAndAFreedNameIsReused) {
  EXPECT_EQ(save(makeMeta("a", "Demo")).file_name, "Demo.webm");
  // A taken name gets a counter before the extension, starting at (1).
  EXPECT_EQ(save(makeMeta("b", "Demo")).file_name, "Demo (1).webm");
  EXPECT_EQ(save(makeMeta("c", "Demo")).file_name, "Demo (2).webm");
  ASSERT_TRUE(deleteRecording(folder(), "a").ok());
  EXPECT_FALSE(std::filesystem::exists(inFolder("Demo.webm")));
  // Once 'a' is deleted its file is gone, so plain Demo.webm is free again and is chosen even
  // though (1) and (2) still exist: the first free name wins, not one past the highest counter.
  EXPECT_EQ(save(makeMeta("d", "Demo")).file_name, "Demo.webm");
}

TEST_F(RecordingsStore, NamesWithoutKeptCharactersGiveBareExtension) {
  // An empty name leaves only the extension.
  EXPECT_EQ(save(makeMeta("a", "")).file_name, ".webm");
  // An all-space name yields an empty stem, so it collides with the previous .webm and is
  // numbered, the counter's leading space giving ' (1).webm'.
  EXPECT_EQ(save(makeMeta("b", "   ")).file_name, " (1).webm");
  // The comma and each accented letter become one '-'; é takes two bytes in UTF-8 but yields a
  // single '-', so replacement goes by character, not by byte.
  EXPECT_EQ(save(makeMeta("c", "Café, crème")).file_name, "Caf-- cr-me.webm");
  // The index keeps the name exactly as given; only the file name is rewritten.
  EXPECT_EQ(storedEntries().at(2).name, "Café, crème");
}

TEST_F(RecordingsStore, SavingAKnownIdReplacesItsEntryAndKeepsTheOldFile) {
  save(makeMeta("a", "First"));
  save(makeMeta("b", "Other"));
  // Saving id 'a' again moves its entry behind 'b' instead of updating it in place, and writes a
  // new file rather than overwriting First.webm.
  save(makeMeta("a", "Second"));

  const std::vector<RecordingEntry> entries = storedEntries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].id, "b");
  EXPECT_EQ(entries[1].id, "a");
  EXPECT_EQ(entries[1].file_name, "Second.webm");
  EXPECT_TRUE(std::filesystem::exists(inFolder("First.webm")));
}

TEST_F(RecordingsStore, ListingDropsEntriesWhoseFileIsGoneForGood) {
  save(makeMeta("kept", "Kept"));
  save(makeMeta("gone", "Gone"));
  // The file is removed behind the store's back; the next listing must both omit the entry and
  // prune it from the index, as storedEntries then shows.
  std::filesystem::remove(inFolder("Gone.webm"));

  EXPECT_EQ(listedIds(), std::vector<std::string>{"kept"});
  const std::vector<RecordingEntry> stored = storedEntries();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].id, "kept");
}

TEST_F(RecordingsStore, ListingSortsNewestFirstStablyAndKeepsStoredOrderOnDisk) {
  save(makeMeta("old", "A", "2026-02-28T23:59:59.999Z"));
  save(makeMeta("new", "B", "2026-03-01T10:00:00.000Z"));
  save(makeMeta("tie-1", "C", "2026-01-01T00:00:00.000Z"));
  save(makeMeta("tie-2", "D", "2026-01-01T00:00:00.000Z"));
  // This date is a prefix of the tied pair's date and lists after them, which is where a
  // descending comparison of the text puts the shorter prefix.
  save(makeMeta("prefix", "E", "2026-01-01"));

  // tie-1 stays ahead of tie-2 because entries with equal dates keep their stored order.
  EXPECT_EQ(listedIds(), (std::vector<std::string>{"new", "old", "tie-1", "tie-2", "prefix"}));
  std::vector<std::string> stored;
  for (const RecordingEntry& entry : storedEntries()) stored.push_back(entry.id);
  // Only the listing's result is sorted; the index keeps save order.
  EXPECT_EQ(stored, (std::vector<std::string>{"old", "new", "tie-1", "tie-2", "prefix"}));
}

TEST_F(RecordingsStore, DeleteRemovesEntryAndFile) {
  save(makeMeta("a", "Alpha"));
  save(makeMeta("b", "Beta"));
  ASSERT_TRUE(deleteRecording(folder(), "a").ok());
  EXPECT_FALSE(std::filesystem::exists(inFolder("Alpha.webm")));
  ASSERT_EQ(storedEntries().size(), 1u);
  EXPECT_EQ(storedEntries()[0].id, "b");
}

TEST_F(RecordingsStore, DeletingAnUnknownIdLeavesTheIndexByteForByte) {
  save(makeMeta("a", "Alpha"));
  // Not the host's layout, so any rewrite would show.
  const std::string handWritten = "[ " + nlohmann::json::parse(readText(indexPath()))[0].dump() + " ]\n";
  writeText(indexPath(), handWritten);

  // An unknown id must not cause a write, so the hand-formatted text survives exactly.
  ASSERT_TRUE(deleteRecording(folder(), "missing").ok());
  EXPECT_EQ(readText(indexPath()), handWritten);
}

TEST_F(RecordingsStore, DeletingAnEntryWhoseFileIsGoneSucceeds) {
  save(makeMeta("a", "Alpha"));
  std::filesystem::remove(inFolder("Alpha.webm"));
  // A missing media file does not fail the delete; the entry is still removed.
  ASSERT_TRUE(deleteRecording(folder(), "a").ok());
  EXPECT_TRUE(storedEntries().empty());
}

TEST_F(RecordingsStore, DeleteNeverRemovesFilesOutsideTheFolder) {
  save(makeMeta("dotdot", "A"));
  save(makeMeta("absolute", "B"));
  save(makeMeta("link", "C"));
  const std::filesystem::path outside = root_ / "precious.txt";
  writeText(outside, "keep me");
  std::filesystem::create_symlink(outside, inFolder("link.webm"));

  // An index edited by hand to point at a file outside the folder, three ways.
  std::vector<RecordingEntry> entries = storedEntries();
  entries[0].file_path = folder() + "/../precious.txt";
  entries[1].file_path = outside.string();
  entries[2].file_path = inFolder("link.webm").string();
  writeText(indexPath(), serializeIndex(entries));

  // Each delete must succeed and drop its entry while the outside file keeps its contents.
  for (const char* id : {"dotdot", "absolute", "link"}) {
    ASSERT_TRUE(deleteRecording(folder(), id).ok()) << id;
    EXPECT_EQ(readText(outside), "keep me") << id;
  }
  EXPECT_TRUE(storedEntries().empty());
}

TEST_F(RecordingsStore, AnEntryNamingAFolderIsNotListedAndDeletesWithoutTouchingIt) {
  save(makeMeta("file", "File"));
  save(makeMeta("folder", "Folder"));
  std::vector<RecordingEntry> entries = storedEntries();
  std::filesystem::create_directory(inFolder("sub"));
  writeText(inFolder("sub") / "inside.txt", "keep me");
  entries[1].file_path = inFolder("sub").string();
  writeText(indexPath(), serializeIndex(entries));

  // The listing omits the entry naming a directory and prunes it from the index, which is why the
  // index is written back before the delete below.
  EXPECT_EQ(listedIds(), std::vector<std::string>{"file"});
  writeText(indexPath(), serializeIndex(entries));
  ASSERT_TRUE(deleteRecording(folder(), "folder").ok());
  // The delete drops the entry but leaves the directory and everything inside it.
  EXPECT_EQ(readText(inFolder("sub") / "inside.txt"), "keep me");
  EXPECT_EQ(listedIds(), std::vector<std::string>{"file"});
}

TEST_F(RecordingsStore, DeletingARepeatedIdRemovesEveryEntryAndFile) {
  save(makeMeta("twin", "One"));
  save(makeMeta("other", "Other"));
  std::vector<RecordingEntry> entries = storedEntries();
  // A third save provides a real file; its entry is copied under id 'twin', while the rewritten
  // index omits 'spare' itself, so Two.webm is reached only through the duplicate.
  save(makeMeta("spare", "Two"));
  RecordingEntry second = storedEntries().back();
  second.id = "twin";
  entries.push_back(second);
  writeText(indexPath(), serializeIndex(entries));

  ASSERT_TRUE(deleteRecording(folder(), "twin").ok());
  EXPECT_FALSE(std::filesystem::exists(inFolder("One.webm")));
  EXPECT_FALSE(std::filesystem::exists(inFolder("Two.webm")));
  EXPECT_EQ(listedIds(), std::vector<std::string>{"other"});
}

TEST_F(RecordingsStore, DeleteFollowsAFolderGivenThroughALink) {
  save(makeMeta("a", "Alpha"));
  const std::filesystem::path alias = root_ / "alias";
  std::filesystem::create_directory_symlink(folder(), alias);
  // The folder is given through a directory symlink; the file in the real folder must still be
  // removed, so a linked folder path is not treated as lying outside.
  ASSERT_TRUE(deleteRecording(alias.string(), "a").ok());
  EXPECT_FALSE(std::filesystem::exists(inFolder("Alpha.webm")));
}

}  // namespace
}  // namespace kavio::store
