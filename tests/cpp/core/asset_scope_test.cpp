/*
 * Tests openInAssetScope and assetScopeRoots against a small temporary tree of recording folders,
 * files beside them, a FIFO and symlinks that lead outside. Each test builds its own tree under a
 * name made from the process id and the test name, so tests and parallel runs never share files.
 * The cases cover `..` segments, symlinked files and folders, name-prefix look-alikes, the folder
 * itself, missing and relative paths, and a file swapped for a link by another thread while it is
 * being opened.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "lib/asset_scope.h"

namespace kavio {
namespace {
namespace fs = std::filesystem;

class AssetScopeTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("kavio-scope-" + std::to_string(::getpid()) + "-" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    // The three scope folders. EmptyFoldersAddNoRoots shows that an empty entry in this list
    // contributes no roots.
    folders_ = {root_ / "home", root_ / "xdg-videos", root_ / "home" / "Documents"};
    for (const char* file : {"home/Videos/Mirelo/demo.webm", "home/Videos/Mirelo/deep/er/clip.webm",
                             "home/Videos/MireloX/demo.webm", "home/Videos/secret.webm", "xdg-videos/Kavio/a.webm",
                             "home/Documents/Mirelo/b.webm", "home/Mirelo/c.webm", "outside/private.webm"}) {
      fs::create_directories((root_ / file).parent_path());
      std::ofstream(root_ / file) << "x";
    }
    // Two escape routes from inside an allowed folder: a symlinked file and a symlinked directory,
    // both resolving into `outside`, which lies under no scope folder.
    fs::create_symlink(root_ / "outside" / "private.webm", root_ / "home" / "Videos" / "Mirelo" / "link.webm");
    fs::create_directory_symlink(root_ / "outside", root_ / "home" / "Videos" / "Mirelo" / "escape");
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_;
  ScopeFolders folders_;
};

TEST_F(AssetScopeTest, AllowsOnlyFilesInsideTheRecordingFolders) {
  struct Case {
    std::string path;
    bool allowed;
  };
  const std::string r = root_.string();
  for (const Case& c : std::vector<Case>{
           {r + "/home/Videos/Mirelo/demo.webm", true},
           {r + "/home/Videos/Mirelo/deep/er/clip.webm", true},
           {r + "/xdg-videos/Kavio/a.webm", true},
           {r + "/home/Documents/Mirelo/b.webm", true},
           {r + "/home/Mirelo/c.webm", true},
           {r + "/home/Videos/Mirelo/../secret.webm", false},          // ".." leads out
           {r + "/home/Videos/Mirelo/link.webm", false},               // symlink to a file outside
           {r + "/home/Videos/Mirelo/escape/private.webm", false},     // symlinked folder outside
           {r + "/home/Videos/MireloX/demo.webm", false},              // a name that only starts like the folder
           {r + "/home/Videos/Mirelo", false},                         // the folder itself
           {r + "/home/Videos/Mirelo/missing.webm", false},
           {"home/Videos/Mirelo/demo.webm", false},                    // relative
           {"/etc/passwd", false},
       }) {
    // Only ok() is compared, so any refusal passes a `false` case, including the missing file and
    // the bare folder path.
    EXPECT_EQ(openInAssetScope(c.path, folders_).ok(), c.allowed) << c.path;
  }
}

// Opening a FIFO for reading blocks until a writer appears, so if openInAssetScope waited for one,
// this test would hang rather than fail.
TEST_F(AssetScopeTest, RefusesAFifoWithoutWaitingForAWriter) {
  const fs::path fifo = root_ / "home/Videos/Mirelo/pipe.webm";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(openInAssetScope(fifo, folders_).ok());
}

// pread at offset 0 reads from the start whatever the descriptor's position, up to 64 bytes; a
// failed or empty read yields an empty string.
std::string contentsOf(const store::FileDescriptor& file) {
  char buffer[64];
  const ssize_t count = ::pread(file.get(), buffer, sizeof buffer, 0);
  return count > 0 ? std::string(buffer, static_cast<std::size_t>(count)) : std::string();
}

// Another process swaps an allowed file with a link to a private one, over
// and over (renameat2 with RENAME_EXCHANGE, as an attacker would): no open
// may ever hand out the private file.
TEST_F(AssetScopeTest, AFileSwappedForALinkMidRequestIsNeverServed) {
  std::ofstream(root_ / "outside" / "private.webm") << "secret";
  const fs::path served = root_ / "home/Videos/Mirelo/swap.webm";
  const fs::path link = root_ / "home/Videos/Mirelo/swap-link.webm";
  std::ofstream(served) << "ours";
  fs::create_symlink(root_ / "outside" / "private.webm", link);

  std::atomic<bool> stop{false};
  // Exchanges the two names atomically in a tight loop, ignoring failures, so at any moment
  // `served` may be the regular file or the link to the private one.
  std::thread swapper([&] {
    while (!stop) ::renameat2(AT_FDCWD, served.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE);
  });
  // Refused opens are allowed during the race; the only rule is that a successful open always
  // reads "ours".
  for (int round = 0; round < 3000; ++round) {
    auto opened = openInAssetScope(served, folders_);
    if (opened) {
      ASSERT_EQ(contentsOf(*opened), "ours") << "round " << round;
    }
  }
  stop = true;
  swapper.join();
  // Once the swapping stops, the allowed file is served again.
  if (fs::is_symlink(served)) ::renameat2(AT_FDCWD, served.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE);
  auto settled = openInAssetScope(served, folders_);
  ASSERT_TRUE(settled.ok()) << settled.error();
  EXPECT_EQ(contentsOf(*settled), "ours");
}

TEST_F(AssetScopeTest, EmptyFoldersAddNoRoots) {
  // With only the home folder set, five roots come back; the two empty entries add none.
  EXPECT_EQ(assetScopeRoots({root_ / "home", {}, {}}).size(), 5u);
  // The same file allowed in the first test is refused once its folder's entry is empty.
  EXPECT_FALSE(openInAssetScope(root_ / "xdg-videos/Kavio/a.webm", {root_ / "home", {}, {}}).ok());
}

}  // namespace
}  // namespace kavio
