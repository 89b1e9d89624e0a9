#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
    folders_ = {root_ / "home", root_ / "xdg-videos", root_ / "home" / "Documents"};
    for (const char* file : {"home/Videos/Mirelo/demo.webm", "home/Videos/Mirelo/deep/er/clip.webm",
                             "home/Videos/MireloX/demo.webm", "home/Videos/secret.webm", "xdg-videos/Kavio/a.webm",
                             "home/Documents/Mirelo/b.webm", "home/Mirelo/c.webm", "outside/private.webm"}) {
      fs::create_directories((root_ / file).parent_path());
      std::ofstream(root_ / file) << "x";
    }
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
    EXPECT_EQ(isInAssetScope(c.path, folders_), c.allowed) << c.path;
  }
}

TEST_F(AssetScopeTest, EmptyFoldersAddNoRoots) {
  EXPECT_EQ(assetScopeRoots({root_ / "home", {}, {}}).size(), 5u);
  EXPECT_FALSE(isInAssetScope(root_ / "xdg-videos/Kavio/a.webm", {root_ / "home", {}, {}}));
}

}  // namespace
}  // namespace kavio
