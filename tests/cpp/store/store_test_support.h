#pragma once
// Shared helpers for the store tests: a fresh temporary folder per test and
// whole-file reads and writes.
#include <cstdint>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <csignal>

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "lib/store/recording_entry.h"
#include "../support/file_size_limit.h"

namespace kavio::store::testing {

inline std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

inline RecordingMetadata makeMeta(std::string id, std::string name, std::string date = "2026-03-01T10:00:00.000Z",
                                  std::vector<ChapterEntry> chapters = {}) {
  return RecordingMetadata{std::move(id), std::move(name), "00:42", "1.5", std::move(date), std::move(chapters)};
}

using kavio::test_support::FileSizeLimit;

// Makes an existing folder read-only for this process while it lives. Root
// ignores permission bits, so as root the folder is covered by a read-only
// bind mount of itself instead.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(const std::string& folder) : folder_(folder) {
    if (::geteuid() != 0) {
      ::chmod(folder_.c_str(), 0555);
      why_ = "chmod";
      return;
    }
    mounted_ = ::mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
               ::mount(nullptr, folder_.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    if (!mounted_) why_ = std::string("cannot bind-mount the folder read-only: ") + std::strerror(errno);
  }
  ~ReadOnlyFolder() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    if (::geteuid() != 0) ::chmod(folder_.c_str(), 0700);
  }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  bool ok() const { return ::geteuid() != 0 || mounted_; }
  const std::string& why() const { return why_; }

 private:
  std::string folder_;
  bool mounted_ = false;
  std::string why_;
};

// Every test gets its own empty root; `folder()` is a save folder inside it
// that does not exist yet.
class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kavio-store-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  std::string folder() const { return (root_ / "Recordings").string(); }
  std::filesystem::path inFolder(const std::string& name) const { return root_ / "Recordings" / name; }
  std::filesystem::path indexPath() const { return inFolder(".mirelo-recordings.json"); }

  std::filesystem::path root_;
};

}  // namespace kavio::store::testing
