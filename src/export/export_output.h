#pragma once
// The file an export writes, in the save folder itself (so that saving it is
// a rename, however large it is) but nameless while it is written: an
// unlinked O_TMPFILE that only gets a (hidden) name once the render is
// complete, so a crash or a cancel never leaves part of a video behind. A
// file system without O_TMPFILE gets a hidden name from the start, removed
// on every path but success.
#include <filesystem>
#include <string>

#include "lib/core/result.h"
#include "lib/store/posix_file.h"

namespace kavio::exporter {

class ExportOutput {
 public:
  static Result<ExportOutput> create(const std::filesystem::path& folder);
  ExportOutput(ExportOutput&&) noexcept;
  ExportOutput& operator=(ExportOutput&&) = delete;
  ExportOutput(const ExportOutput&) = delete;
  ~ExportOutput();  // removes the file unless kept

  int fd() const { return file_.get(); }

  // Gives the finished file its hidden name in the folder and returns it.
  Result<std::filesystem::path> name();
  // Where the file is now, once named (and after the caller moved it).
  void movedTo(std::filesystem::path path) { path_ = std::move(path); }
  // The file is the library's now: nothing to remove.
  void keep() { kept_ = true; }

 private:
  ExportOutput(std::filesystem::path folder, store::FileDescriptor file, std::filesystem::path path);

  std::filesystem::path folder_;
  store::FileDescriptor file_;
  std::filesystem::path path_;  // empty while the file has no name
  bool kept_ = false;
};

}  // namespace kavio::exporter
