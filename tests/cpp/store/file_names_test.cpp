/*
 * Tests `sanitizeFileStem`, which turns a recording's display name into a file-name stem, and
 * `uniqueRecordingPath`, which picks the first free "stem.webm" or "stem (n).webm" in a folder.
 * The path tests run in a temporary folder from `TempFolderTest` and create the files that make a
 * name taken.
 */
#include "lib/store/file_names.h"

#include <filesystem>

#include "store_test_support.h"

namespace kavio::store {
namespace {

using testing::TempFolderTest;

struct StemCase {
  const char* name;
  const char* stem;
};

// Only letters, digits, hyphens and spaces are kept. Other ASCII symbols, tabs, newlines and CR
// become '-', and each non-ASCII character or invalid byte becomes one '-': "é" gives one, and
// "\xff\xfe" gives two. Runs of spaces collapse to one, and leading and trailing spaces are
// trimmed, but a trailing '-' from a tab or CR stays.
TEST(SanitizeFileStem, MapsEveryNameToItsStem) {
  const StemCase cases[] = {
      {"Demo", "Demo"},
      {"Recording 1/5/2026 3:04 PM", "Recording 1-5-2026 3-04 PM"},
      {"Café, crème", "Caf-- cr-me"},
      {"", ""},
      {"   ", ""},
      {"  Two   spaces  ", "Two spaces"},
      {"tab\there\nnewline\r", "tab-here-newline-"},
      {"\t", "-"},
      {"a\\b*c?d\"e<f>g|h:i", "a-b-c-d-e-f-g-h-i"},
      {"v1.2_final-cut (copy)", "v1-2-final-cut -copy-"},
      {"日本語 📹", "--- -"},
      {"\xff\xfe bad", "-- bad"},
  };
  for (const StemCase& item : cases) {
    EXPECT_EQ(sanitizeFileStem(item.name), item.stem) << "name: " << item.name;
  }
}

class UniqueRecordingPath : public TempFolderTest {};

// Numbering counts up from (1). Once "Demo.webm" is removed, the bare name is chosen again even
// though (1) and (2) still exist, because the first free name wins.
TEST_F(UniqueRecordingPath, CountsUpPastTakenNamesAndReusesFreedOnes) {
  std::filesystem::create_directories(folder());
  const std::string expected[] = {"Demo.webm", "Demo (1).webm", "Demo (2).webm"};
  for (const std::string& name : expected) {
    const UniquePath next = uniqueRecordingPath(folder(), "Demo");
    EXPECT_EQ(next.file_name, name);
    EXPECT_EQ(next.path, inFolder(name));
    testing::writeText(next.path, "x");
  }
  std::filesystem::remove(inFolder("Demo.webm"));
  EXPECT_EQ(uniqueRecordingPath(folder(), "Demo").file_name, "Demo.webm");
}

// An empty stem is not replaced, and the space before the number is kept, giving " (1).webm".
TEST_F(UniqueRecordingPath, EmptyStemGivesBareExtensionThenNumbered) {
  std::filesystem::create_directories(folder());
  EXPECT_EQ(uniqueRecordingPath(folder(), "").file_name, ".webm");
  testing::writeText(inFolder(".webm"), "x");
  EXPECT_EQ(uniqueRecordingPath(folder(), "").file_name, " (1).webm");
}

// A link whose target is missing still counts as taken.
TEST_F(UniqueRecordingPath, DanglingLinkTakesItsName) {
  std::filesystem::create_directories(folder());
  std::filesystem::create_symlink(root_ / "nowhere.webm", inFolder("Demo.webm"));
  EXPECT_EQ(uniqueRecordingPath(folder(), "Demo").file_name, "Demo (1).webm");
}

// A trailing slash on the folder does not lead to a doubled separator in the joined path.
TEST_F(UniqueRecordingPath, FolderGivenWithTrailingSlashJoinsCleanly) {
  std::filesystem::create_directories(folder());
  EXPECT_EQ(uniqueRecordingPath(folder() + "/", "Demo").path.string(), folder() + "/Demo.webm");
}

}  // namespace
}  // namespace kavio::store
