/*
 * Checks the recordings index in two layers: its text form and the file on disk. For the text,
 * serializeIndex must produce one exact hand-written layout, and parseIndex must read it back,
 * accept any key order or spacing, skip unknown keys and reject bad shapes with a line and column.
 * For the file, readIndex and updateIndex run in a temporary folder. updateIndex takes a callback
 * that edits the entry list in place and returns true to ask for a write, false to leave the file
 * alone, or an error that comes back unchanged.
 */
#include "lib/store/index_file.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "lib/store/index_parser.h"
#include "store_test_support.h"

namespace kavio::store {
namespace {

using testing::readText;
using testing::TempFolderTest;
using testing::writeText;

// The entries cover escapes and non-ASCII text in names, an entry with no chapters, and chapter
// times at both ends of the 64-bit range. 18446744073709551615 is the largest std::uint64_t, and
// the layout must print it as a plain integer.
std::vector<RecordingEntry> sampleEntries() {
  return {
      RecordingEntry{"rec-1", "Café, crème", "Caf-- cr-me.webm", "/videos/Caf-- cr-me.webm", "01:05", "2.5",
                     "2026-03-01T10:00:00.000Z", {}},
      RecordingEntry{"rec-2",
                     "Say \"hi\"\tback\\slash",
                     "Say -hi-back-slash.webm",
                     "/videos/Say -hi-back-slash.webm",
                     "1:02:03",
                     "1024.0",
                     "2026-02-28T23:59:59.999Z",
                     {ChapterEntry{"c1", "Intro", 0, "00:00"},
                      ChapterEntry{"c2", "Über", 18446744073709551615ull, "1:02:03"}}},
  };
}

// Written by hand from the documented layout, not produced by the code under test.
const char* const kSampleLayout = R"([
  {
    "id": "rec-1",
    "name": "Café, crème",
    "file_name": "Caf-- cr-me.webm",
    "file_path": "/videos/Caf-- cr-me.webm",
    "duration": "01:05",
    "size_mb": "2.5",
    "date": "2026-03-01T10:00:00.000Z",
    "chapters": []
  },
  {
    "id": "rec-2",
    "name": "Say \"hi\"\tback\\slash",
    "file_name": "Say -hi-back-slash.webm",
    "file_path": "/videos/Say -hi-back-slash.webm",
    "duration": "1:02:03",
    "size_mb": "1024.0",
    "date": "2026-02-28T23:59:59.999Z",
    "chapters": [
      {
        "id": "c1",
        "label": "Intro",
        "time": 0,
        "timestamp": "00:00"
      },
      {
        "id": "c2",
        "label": "Über",
        "time": 18446744073709551615,
        "timestamp": "1:02:03"
      }
    ]
  }
])";

// The first comparison is on exact text, so any change in indentation, key order or number
// formatting breaks it. An empty list must serialize as the two characters "[]", not as an
// indented empty array.
TEST(IndexLayout, SerializesByteForByteAndReadsBack) {
  EXPECT_EQ(serializeIndex(sampleEntries()), kSampleLayout);
  EXPECT_EQ(serializeIndex({}), "[]");

  auto parsed = parseIndex(kSampleLayout);
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  EXPECT_EQ(*parsed, sampleEntries());
}

// The keys come in reverse order and without whitespace, yet the parse must give the same struct
// as the ordered form: fields are matched by name, not by position.
TEST(IndexLayout, AcceptsAnyLayoutAndKeyOrder) {
  const char* compact =
      R"([{"chapters":[{"timestamp":"00:01","time":1000,"label":"L","id":"c"}],"date":"d","size_mb":"s",)"
      R"("duration":"t","file_path":"/p/N.webm","file_name":"N.webm","name":"N","id":"i"}])";
  auto parsed = parseIndex(compact);
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  const std::vector<RecordingEntry> expected = {
      RecordingEntry{"i", "N", "N.webm", "/p/N.webm", "t", "s", "d", {ChapterEntry{"c", "L", 1000, "00:01"}}}};
  EXPECT_EQ(*parsed, expected);
}

struct BadIndexCase {
  const char* what;
  std::string text;
  std::string error;
};

TEST(IndexParser, RejectsWrongShapesNamingLineAndColumn) {
  const std::string entryStart = "[\n  {\n    \"id\": \"a\",\n    \"name\": ";
  const std::string entryRest =
      "\"file_name\": \"f\",\n    \"file_path\": \"p\",\n    \"duration\": \"d\",\n"
      "    \"size_mb\": \"s\",\n    \"date\": \"t\"";
  const BadIndexCase cases[] = {
      {"last entry lacks chapters",
       entryStart + "\"n\",\n    " + entryRest + "\n  }\n]",
       "missing field `chapters` at line 10 column 3"},
      {"name is a number", entryStart + "5,\n", "invalid type: `name` must be a string, found the integer 5 at line 4 column 14"},
      {"fractional chapter time", R"([{"chapters":[{"time":1.5}]}])",
       "invalid type: `time` must be a non-negative integer, found the number 1.5 at line 1 column 26"},
      {"negative chapter time", R"([{"chapters":[{"time":-1}]}])",
       "invalid type: `time` must be a non-negative integer, found the integer -1 at line 1 column 25"},
      {"chapter lacks time", R"([{"chapters":[{"id":"c","label":"l","timestamp":"t"}]}])",
       "missing field `time` at line 1 column 52"},
      {"chapters is a string", R"([{"chapters":"none"}])",
       "invalid type: `chapters` must be an array, found a string at line 1 column 19"},
      {"top level is an object", "{}", "invalid type: the index must be an array of recordings, found an object at line 1 column 1"},
      {"entry is a string", "[\"x\"]", "invalid type: each recording must be an object, found a string at line 1 column 4"},
      {"number too large for a double", "[1.5e999]", "number overflow parsing '1.5e999' at line 1 column 8"},
      {"repeated key", R"([{"id":"a","id":"b"}])", "duplicate field `id` at line 1 column 15"},
      {"not UTF-8", "[\n  {\"name\": \"Caf\xe9\"}\n]", "the index is not valid UTF-8 text: invalid byte at line 2 column 16"},
      {"UTF-16 surrogate encoded in UTF-8", "[\"\xed\xa0\x80\"]",
       "the index is not valid UTF-8 text: invalid byte at line 1 column 3"},
  };
  // ASSERT stops at the first case that unexpectedly parses, so error() is never read from a
  // successful result.
  for (const BadIndexCase& item : cases) {
    auto parsed = parseIndex(item.text);
    ASSERT_FALSE(parsed.ok()) << item.what;
    EXPECT_EQ(parsed.error(), item.error) << item.what;
  }
}

TEST(IndexParser, ReportsSyntaxErrorsWithLineAndColumn) {
  const std::pair<std::string, std::string> cases[] = {
      {"[\n  {\"id\": \"a\",}\n]", "parse error at line 2, column 14: "},
      {"", "parse error at line 1, column 1: "},
      {"[]\n[]", "parse error at line 2, column 1: "},
  };
  for (const auto& [text, start] : cases) {
    auto parsed = parseIndex(text);
    ASSERT_FALSE(parsed.ok()) << text;
    EXPECT_TRUE(parsed.error().starts_with(start)) << parsed.error();
  }
}

// The unknown values include nested objects and arrays, a nested "id" of the wrong type, null,
// booleans and a negative fraction, at both entry and chapter level. Only the known keys fill the
// entry.
TEST(IndexParser, SkipsUnknownKeysWhateverTheirValue) {
  const char* text =
      R"([{"extra":{"deep":[1,{"x":null}],"id":5},"id":"i","name":"n","file_name":"f","file_path":"p",)"
      R"("duration":"d","size_mb":"s","date":"t","chapters":[{"id":"c","label":"l","time":7,)"
      R"("timestamp":"ts","note":[true,false]}],"more":-2.5}])";
  auto parsed = parseIndex(text);
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  ASSERT_EQ(parsed->size(), 1u);
  EXPECT_EQ(parsed->front().id, "i");
  EXPECT_EQ(parsed->front().chapters.at(0).time, 7u);
}

class IndexFile : public TempFolderTest {
 protected:
  // The callback returning true is what makes updateIndex write the new list.
  Status replaceIndex(const std::vector<RecordingEntry>& entries) {
    std::filesystem::create_directories(folder());
    return updateIndex(folder(), [&](std::vector<RecordingEntry>& current) -> Result<bool> {
      current = entries;
      return true;
    });
  }
};

// Reading an absent index is not an error: it yields an empty list and creates nothing under
// root_.
TEST_F(IndexFile, AbsentIndexReadsEmptyAndIsNotCreated) {
  auto entries = readIndex(folder());
  ASSERT_TRUE(entries.ok()) << entries.error();
  EXPECT_TRUE(entries->empty());
  EXPECT_FALSE(std::filesystem::exists(root_ / "Recordings"));
}

// A write must give exactly the hand-written layout and read back as equal. The folder must then
// hold only the index and its lock, and the index must have mode 0600.
TEST_F(IndexFile, WriteGivesTheLayoutAndReadGivesSameEntries) {
  ASSERT_TRUE(replaceIndex(sampleEntries()).ok());
  EXPECT_EQ(readText(indexPath()), kSampleLayout);
  auto entries = readIndex(folder());
  ASSERT_TRUE(entries.ok()) << entries.error();
  EXPECT_EQ(*entries, sampleEntries());
  // Only the index and its lock: no temporary file left behind.
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(folder())) names.push_back(item.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".mirelo-recordings.json", ".mirelo-recordings.lock"}));
  struct stat info {};
  ASSERT_EQ(::stat(indexPath().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "names and chapter labels are private";
}

// None of these three updates may touch the file. A callback returning false asks for no write. A
// callback that empties the list and then fails must have its error returned and its edit dropped.
// An unchanged inode number shows the file was not replaced by a new one.
TEST_F(IndexFile, AChangeThatChangesNothingWritesNothing) {
  ASSERT_TRUE(replaceIndex(sampleEntries()).ok());
  struct stat before {};
  ASSERT_EQ(::stat(indexPath().c_str(), &before), 0);
  ASSERT_TRUE(updateIndex(folder(), [](std::vector<RecordingEntry>&) -> Result<bool> { return false; }).ok());
  auto failed = updateIndex(folder(), [](std::vector<RecordingEntry>& entries) -> Result<bool> {
    entries.clear();
    return fail("changed my mind");
  });
  EXPECT_EQ(failed.error(), "changed my mind");
  struct stat after {};
  ASSERT_EQ(::stat(indexPath().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the index was replaced";
  EXPECT_EQ(readText(indexPath()), kSampleLayout);
}

// Whatever sits under the index's name, reading it ends at once with a
// clear error, and nothing is changed.
struct HostileIndex {
  // name labels the case through PrintTo, plant puts the object at the index path, and error is
  // the message that both readIndex and updateIndex must return.
  const char* name;
  std::function<void(const std::filesystem::path& index)> plant;
  const char* error;

  friend void PrintTo(const HostileIndex& index, std::ostream* out) { *out << index.name; }
};

class HostileIndexTest : public IndexFile, public ::testing::WithParamInterface<HostileIndex> {};

TEST_P(HostileIndexTest, IsRefusedWithoutReadingIt) {
  std::filesystem::create_directories(folder());
  GetParam().plant(indexPath());
  auto entries = readIndex(folder());
  ASSERT_FALSE(entries.ok());
  EXPECT_EQ(entries.error(), GetParam().error);
  // This callback asks for a write, yet the same error must come back, so updateIndex refuses what
  // sits under the index name before any write.
  auto changed = updateIndex(folder(), [](std::vector<RecordingEntry>&) -> Result<bool> { return true; });
  EXPECT_EQ(changed.error(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HostileIndexTest,
    ::testing::Values(
        HostileIndex{"Fifo", [](const auto& index) { ::mkfifo(index.c_str(), 0600); },
                     "the recordings index is not a regular file"},
        HostileIndex{"LinkToDevZero", [](const auto& index) { std::filesystem::create_symlink("/dev/zero", index); },
                     "the recordings index is a symbolic link, which is not read"},
        HostileIndex{"LinkToAGoodIndex",
                     [](const auto& index) {
                       // The link is refused even though its target holds a valid empty index, so
                       // the check is on the link itself, not on what it leads to.
                       writeText(index.string() + "-elsewhere", "[]");
                       std::filesystem::create_symlink(index.string() + "-elsewhere", index);
                     },
                     "the recordings index is a symbolic link, which is not read"},
        HostileIndex{"Folder", [](const auto& index) { std::filesystem::create_directory(index); },
                     "the recordings index is not a regular file"},
        HostileIndex{"LargerThan64MiB",
                     [](const auto& index) {
                       // A single "[" resized to kIndexSizeLimit + 1 bytes is one byte over the
                       // limit. The expected error is the size message, not a parse error, so the
                       // size is checked before any text is parsed.
                       writeText(index, "[");
                       std::filesystem::resize_file(index, kIndexSizeLimit + 1);
                     },
                     "the recordings index is larger than 64 MiB"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IndexFile, ExtraKeysSurviveAReadButNotTheNextWrite) {
  std::filesystem::create_directories(folder());
  std::string edited = kSampleLayout;
  // A "starred" key goes before the first entry's id. Reading ignores it and leaves the file as
  // edited, and the next write, made from the parsed entries, drops it.
  edited.insert(edited.find("\"id\": \"rec-1\""), "\"starred\": true,\n    ");
  writeText(indexPath(), edited);

  auto entries = readIndex(folder());
  ASSERT_TRUE(entries.ok()) << entries.error();
  EXPECT_EQ(*entries, sampleEntries());
  EXPECT_EQ(readText(indexPath()), edited);

  ASSERT_TRUE(replaceIndex(*entries).ok());
  EXPECT_EQ(readText(indexPath()), kSampleLayout);
}

// toJson of an entry must equal that entry as it appears in the serialized index, so command
// results and the file use the same keys.
TEST(RecordJson, CommandResultsUseSnakeCaseKeys) {
  const RecordingEntry entry = sampleEntries()[1];
  const nlohmann::json json = toJson(entry);
  EXPECT_EQ(json, nlohmann::json::parse(serializeIndex({entry}))[0]);
  EXPECT_EQ(toJson(SavedFile{"/videos/Demo.webm", "Demo.webm"}),
            (nlohmann::json{{"file_path", "/videos/Demo.webm"}, {"file_name", "Demo.webm"}}));
}

}  // namespace
}  // namespace kavio::store
