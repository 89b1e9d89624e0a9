#pragma once
// A file size limit for tests of writes that fail part-way.
#include <csignal>

#include <sys/resource.h>

namespace kavio::test_support {

// Lowers the process's file size limit so writes past it fail with EFBIG
// ("File too large") as on a full disk, which stops root as well; restores
// the limit when dropped.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved_); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
};

}  // namespace kavio::test_support
