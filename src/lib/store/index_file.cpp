#include "lib/store/index_file.h"

#include <filesystem>
#include <system_error>

#include "lib/store/index_parser.h"
#include "lib/store/posix_file.h"
#include "lib/store/save_folder.h"

namespace kavio::store {
namespace {

std::filesystem::path indexPath(const std::string& folder) { return std::filesystem::path(folder) / kIndexFileName; }

// Generic over the JSON type: the index needs insertion order (ordered_json),
// command results use the project's nlohmann::json.
template <class JsonType>
JsonType entryToJson(const RecordingEntry& entry) {
  JsonType chapters = JsonType::array();
  for (const ChapterEntry& chapter : entry.chapters) {
    chapters.push_back(JsonType{{"id", chapter.id},
                                {"label", chapter.label},
                                {"time", chapter.time},
                                {"timestamp", chapter.timestamp}});
  }
  return JsonType{{"id", entry.id},
                  {"name", entry.name},
                  {"file_name", entry.file_name},
                  {"file_path", entry.file_path},
                  {"duration", entry.duration},
                  {"size_mb", entry.size_mb},
                  {"date", entry.date},
                  {"chapters", std::move(chapters)}};
}

}  // namespace

Result<std::vector<RecordingEntry>> readIndex(const std::string& folder) {
  const std::filesystem::path path = indexPath(folder);
  std::error_code error;
  // Only a name that is truly not there counts as "no index yet"; any other
  // failure to inspect it is reported, so that a later write can never
  // replace an index that could not be read.
  const bool present = std::filesystem::exists(path, error);
  if (error) return fail(systemErrorText(error));
  if (!present) return std::vector<RecordingEntry>{};
  auto text = readWholeFile(path);
  if (!text) return std::move(text).takeError();
  return parseIndex(*text);
}

Status writeIndex(const std::string& folder, const std::vector<RecordingEntry>& entries) {
  Status folderReady = ensureSaveFolder(folder);
  if (!folderReady) return folderReady;
  return replaceFileContents(indexPath(folder), serializeIndex(entries));
}

std::string serializeIndex(const std::vector<RecordingEntry>& entries) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const RecordingEntry& entry : entries) list.push_back(entryToJson<nlohmann::ordered_json>(entry));
  // Every text reaching the store came from JSON and is valid UTF-8; should a
  // caller still pass broken bytes, they become U+FFFD rather than an exception.
  return list.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

nlohmann::json toJson(const RecordingEntry& entry) { return entryToJson<nlohmann::json>(entry); }

nlohmann::json toJson(const SavedFile& saved) {
  return nlohmann::json{{"file_path", saved.file_path}, {"file_name", saved.file_name}};
}

}  // namespace kavio::store
