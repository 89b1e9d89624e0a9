#pragma once
// The records of the recordings index file (.mirelo-recordings.json). Field
// names follow the file's snake_case keys; the JSON mapping lives in
// index_file.h so that this header stays a plain data model.
#include <cstdint>
#include <string>
#include <vector>

namespace kavio::store {

struct ChapterEntry {
  std::string id;
  std::string label;
  std::uint64_t time = 0;  // elapsed milliseconds as the recorder writes them
  std::string timestamp;

  bool operator==(const ChapterEntry&) const = default;
};

struct RecordingEntry {
  std::string id;
  std::string name;
  std::string file_name;
  std::string file_path;
  std::string duration;
  std::string size_mb;
  std::string date;
  std::vector<ChapterEntry> chapters;

  bool operator==(const RecordingEntry&) const = default;
};

// What a save answers: the stored file's full path and its name in the folder.
struct SavedFile {
  std::string file_path;
  std::string file_name;

  bool operator==(const SavedFile&) const = default;
};

// The metadata a save carries besides the bytes (the command's arguments).
struct RecordingMetadata {
  std::string id;
  std::string name;
  std::string duration;
  std::string size_mb;
  std::string date;
  std::vector<ChapterEntry> chapters;
};

}  // namespace kavio::store
