// Any bytes as a recording to finalize. The rewrite either refuses (and the
// recording keeps its bytes) or writes a file its own scanner reads back
// whole, with every block of the input; a rewrite that fails its own
// read-back check means the rewriter wrote something broken.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include "lib/media/webm_finalize.h"
#include "lib/media/webm_scan.h"
#include "lib/store/posix_file.h"

namespace {

// In memory where there is a tmpfs: the rewrite flushes its output to disk,
// which on a real disk would make each run a hundred times slower.
const std::filesystem::path& outputFolder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "kavio-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return std::filesystem::path(pattern);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kavio::store::FileDescriptor input(::memfd_create("recording", MFD_CLOEXEC));
  if (!input.isOpen() || !kavio::store::writeAllAt(input, 0, {data, size})) std::abort();
  const std::filesystem::path output = outputFolder() / "finalized.webm";
  const kavio::media::ChapterMark chapters[] = {{0, "Start", "c0"}, {1500, "Later", "c1"}};
  auto finalized = kavio::media::rewriteWebm(input, size, output, chapters);
  if (!finalized) {
    if (finalized.error().starts_with("the rewritten recording")) __builtin_trap();
    return 0;
  }
  std::filesystem::remove(output);
  return 0;
}
