#include "lib/store/save_folder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "store_test_support.h"

namespace kavio::store {
namespace {

// Sets or unsets HOME for one test and puts the old value back afterwards.
class HomeVariable {
 public:
  explicit HomeVariable(const char* value) {
    if (const char* old = std::getenv("HOME")) saved_ = old;
    if (value) {
      ::setenv("HOME", value, 1);
    } else {
      ::unsetenv("HOME");
    }
  }
  ~HomeVariable() {
    if (saved_) {
      ::setenv("HOME", saved_->c_str(), 1);
    } else {
      ::unsetenv("HOME");
    }
  }
  HomeVariable(const HomeVariable&) = delete;
  HomeVariable& operator=(const HomeVariable&) = delete;

 private:
  std::optional<std::string> saved_;
};

TEST(DefaultSaveFolder, FollowsHomeOrSaysWhyNot) {
  struct Case {
    const char* home;
    bool ok;
    std::string expected;
  };
  const Case cases[] = {
      {"/home/ana", true, "/home/ana/Videos/Mirelo"},
      {"/home/zoë", true, "/home/zoë/Videos/Mirelo"},
      {nullptr, false, "environment variable not found"},
      {"/home/\xff\"q\\\n", false, R"(environment variable was not valid unicode: "/home/\xFF\"q\\\n")"},
  };
  for (const Case& item : cases) {
    HomeVariable home(item.home);
    auto folder = defaultSaveFolder();
    ASSERT_EQ(folder.ok(), item.ok) << (item.home ? item.home : "(unset)");
    EXPECT_EQ(folder.ok() ? *folder : folder.error(), item.expected);
  }
}

TEST(DefaultSaveFolder, IsNotCreated) {
  const std::string home = (std::filesystem::temp_directory_path() / "kavio-no-such-home").string();
  HomeVariable variable(home.c_str());
  ASSERT_TRUE(defaultSaveFolder().ok());
  EXPECT_FALSE(std::filesystem::exists(home));
}

class EnsureSaveFolder : public testing::TempFolderTest {};

TEST_F(EnsureSaveFolder, CreatesMissingParentsAndAcceptsAnExistingFolder) {
  const std::string nested = folder() + "/a/b";
  ASSERT_TRUE(ensureSaveFolder(nested).ok());
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  EXPECT_TRUE(ensureSaveFolder(nested).ok());
}

TEST_F(EnsureSaveFolder, RefusesARegularFileInTheWay) {
  testing::writeText(root_ / "file", "x");
  EXPECT_EQ(ensureSaveFolder((root_ / "file").string()).error(), "Not a directory");
  EXPECT_EQ(testing::readText(root_ / "file"), "x");
}

}  // namespace
}  // namespace kavio::store
