#include "lib/store/index_file.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include "lib/store/index_parser.h"
#include "lib/store/posix_file.h"

namespace kavio::store {
namespace {

namespace fs = std::filesystem;

// Holders keep the lock for one read-modify-write of the index (milliseconds
// for any real library); a holder that keeps it this long is stuck.
constexpr auto kLockPatience = std::chrono::seconds(10);
constexpr auto kLockRetry = std::chrono::milliseconds(5);

fs::path indexPath(const std::string& folder) { return fs::path(folder) / kIndexFileName; }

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

// The index lock, held while the descriptor is open.
Result<FileDescriptor> lockIndex(const std::string& folder) {
  const fs::path path = fs::path(folder) / kIndexLockFileName;
  FileDescriptor file(::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, S_IRUSR | S_IWUSR));
  if (!file.isOpen()) return systemFailure(errno);
  // Polled rather than blocking: a stuck holder must not hang the caller.
  const auto deadline = std::chrono::steady_clock::now() + kLockPatience;
  for (;;) {
    auto locked = tryLockExclusive(file);
    if (!locked) return std::move(locked).takeError();
    if (*locked) return file;
    if (std::chrono::steady_clock::now() > deadline) {
      return fail("the recordings index is locked by another program");
    }
    std::this_thread::sleep_for(kLockRetry);
  }
}

bool isInterruptedIndexWrite(const std::string& name) {
  // replaceFileContents's temporary name: the file's name and six characters.
  const std::string prefix = std::string(kIndexFileName) + ".";
  return name.size() == prefix.size() + 6 && name.starts_with(prefix);
}

}  // namespace

Result<std::vector<RecordingEntry>> readIndex(const std::string& folder) {
  const fs::path path = indexPath(folder);
  struct stat info {};
  // Only a name that is truly not there counts as "no index yet"; any other
  // failure to inspect it is reported, so that a later write can never
  // replace an index that could not be read.
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return std::vector<RecordingEntry>{};
    return systemFailure(errno);
  }
  auto text = readRegularFile(path, kIndexSizeLimit, "the recordings index");
  if (!text) return std::move(text).takeError();
  return parseIndex(*text);
}

Status updateIndex(const std::string& folder, const IndexChange& change) {
  auto lock = lockIndex(folder);
  if (!lock) return std::move(lock).takeError();
  auto entries = readIndex(folder);
  if (!entries) return std::move(entries).takeError();
  auto changed = change(*entries);
  if (!changed) return std::move(changed).takeError();
  if (!*changed) return done();
  return replaceFileContents(indexPath(folder), serializeIndex(*entries));
}

void removeInterruptedIndexWrites(const std::string& folder) {
  std::error_code error;
  std::vector<fs::path> leftovers;
  for (fs::directory_iterator listing(folder, error); !error && listing != fs::directory_iterator();
       listing.increment(error)) {
    if (isInterruptedIndexWrite(listing->path().filename().string())) leftovers.push_back(listing->path());
  }
  if (leftovers.empty()) return;
  auto lock = lockIndex(folder);
  if (!lock) return;
  for (const fs::path& leftover : leftovers) fs::remove(leftover, error);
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
