/*
 * Checks how the default save folder is worked out from HOME and from the user-dirs file under the
 * XDG configuration folder, and that ensureSaveFolder creates a folder path or refuses a file in
 * the way. ScopedVariable sets one environment variable per case and restores the earlier value
 * when it is destroyed, so loops can vary HOME and XDG_CONFIG_HOME without leaking into later
 * cases or tests. The user-dirs test moves the working directory into the temporary root so that a
 * relative XDG_CONFIG_HOME would name a real file, showing it is ignored rather than merely
 * missing.
 */
#include "lib/store/save_folder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "store_test_support.h"

namespace kavio::store {
namespace {

// Sets or unsets one environment variable for one test and puts the old value back afterwards.
class ScopedVariable {
 public:
  // Copies any old value before set() runs, because the pointer getenv returns may not survive a
  // change to the environment.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    set(value);
  }
  // Restores the copied value, or unsets the variable if it had none.
  ~ScopedVariable() { set(saved_ ? saved_->c_str() : nullptr); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  // A null value means unset; setenv's final 1 overwrites an existing value.
  void set(const char* value) {
    if (value) {
      ::setenv(name_.c_str(), value, 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  std::string name_;
  // Empty when the variable was unset at construction, which the destructor turns back into an
  // unset variable.
  std::optional<std::string> saved_;
};

class DefaultSaveFolder : public testing::TempFolderTest {};

TEST_F(DefaultSaveFolder, FollowsHomeOrSaysWhyNot) {
  struct Case {
    const char* home;
    bool ok;
    std::string expected;
  };
  // A null home means HOME is unset; the last row holds a byte sequence that is not valid UTF-8
  // together with a quote, a backslash and a newline, and the error text shows them escaped.
  const Case cases[] = {
      {"/home/ana", true, "/home/ana/Videos/Mirelo"},
      {"/home/zoë", true, "/home/zoë/Videos/Mirelo"},
      {nullptr, false, "environment variable not found"},
      {"/home/\xff\"q\\\n", false, R"(environment variable was not valid unicode: "/home/\xFF\"q\\\n")"},
  };
  // An empty configuration folder: no user-dirs file.
  ScopedVariable config("XDG_CONFIG_HOME", root_.c_str());
  // Each case gets its own HOME through a ScopedVariable that ends with the iteration.
  for (const Case& item : cases) {
    ScopedVariable home("HOME", item.home);
    auto folder = defaultSaveFolder();
    ASSERT_EQ(folder.ok(), item.ok) << (item.home ? item.home : "(unset)");
    // The same expected string is compared with the path on success and with the error text on
    // failure.
    EXPECT_EQ(folder.ok() ? *folder : folder.error(), item.expected);
  }
}

TEST_F(DefaultSaveFolder, LiesInTheVideosFolderOfTheUserDirsFile) {
  const std::string home = (root_ / "home").string();
  const std::string config = (root_ / "config").string();
  std::filesystem::create_directories(home + "/.config");
  std::filesystem::create_directories(config);
  struct Case {
    const char* what;
    const char* configHome;  // XDG_CONFIG_HOME, unset when null
    std::string homeFile;    // $HOME/.config/user-dirs.dirs, none when empty
    std::string configFile;  // $XDG_CONFIG_HOME/user-dirs.dirs, none when empty
    std::string expected;
  };
  const std::vector<Case> cases{
      {"localised name in XDG_CONFIG_HOME", config.c_str(), "", "XDG_VIDEOS_DIR=\"$HOME/Vidéos\"\n",
       home + "/Vidéos/Mirelo"},
      {"absolute folder", config.c_str(), "", "XDG_VIDEOS_DIR=\"/srv/clips\"\n", "/srv/clips/Mirelo"},
      {"XDG_CONFIG_HOME wins over ~/.config", config.c_str(), "XDG_VIDEOS_DIR=\"$HOME/Home\"\n",
       "XDG_VIDEOS_DIR=\"$HOME/Config\"\n", home + "/Config/Mirelo"},
      {"no XDG_CONFIG_HOME: ~/.config", nullptr, "XDG_VIDEOS_DIR=\"$HOME/Filme\"\n", "", home + "/Filme/Mirelo"},
      // Run from root_, where "config" would name the other file.
      {"a relative XDG_CONFIG_HOME is ignored", "config", "XDG_VIDEOS_DIR=\"$HOME/Filme\"\n",
       "XDG_VIDEOS_DIR=\"$HOME/Config\"\n", home + "/Filme/Mirelo"},
      {"no file", config.c_str(), "", "", home + "/Videos/Mirelo"},
      {"no usable line", config.c_str(), "", "XDG_VIDEOS_DIR=Videos\n", home + "/Videos/Mirelo"},
  };
  ScopedVariable homeVariable("HOME", home.c_str());
  const std::filesystem::path workingFolder = std::filesystem::current_path();
  // From root_, the relative 'config' in one case would resolve to the real configuration folder;
  // the old working directory is put back after the loop.
  std::filesystem::current_path(root_);
  for (const Case& c : cases) {
    // Both user-dirs files are removed first so each case sees only the files it names.
    std::filesystem::remove(home + "/.config/user-dirs.dirs");
    std::filesystem::remove(config + "/user-dirs.dirs");
    if (!c.homeFile.empty()) testing::writeText(home + "/.config/user-dirs.dirs", c.homeFile);
    if (!c.configFile.empty()) testing::writeText(config + "/user-dirs.dirs", c.configFile);
    // Created inside the loop so each case's value is undone before the next case.
    ScopedVariable configHome("XDG_CONFIG_HOME", c.configHome);
    auto folder = defaultSaveFolder();
    ASSERT_TRUE(folder.ok()) << c.what << ": " << folder.error();
    EXPECT_EQ(*folder, c.expected) << c.what;
  }
  std::filesystem::current_path(workingFolder);
}

// HOME names a path that does not exist; working out the default must succeed without creating it.
TEST(DefaultSaveFolderCreation, IsNotCreated) {
  const std::string home = (std::filesystem::temp_directory_path() / "kavio-no-such-home").string();
  ScopedVariable variable("HOME", home.c_str());
  ASSERT_TRUE(defaultSaveFolder().ok());
  EXPECT_FALSE(std::filesystem::exists(home));
}

class EnsureSaveFolder : public testing::TempFolderTest {};

TEST_F(EnsureSaveFolder, CreatesMissingParentsAndAcceptsAnExistingFolder) {
  const std::string nested = folder() + "/a/b";
  ASSERT_TRUE(ensureSaveFolder(nested).ok());
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  // A second call on a folder that now exists must also succeed.
  EXPECT_TRUE(ensureSaveFolder(nested).ok());
}

TEST_F(EnsureSaveFolder, RefusesARegularFileInTheWay) {
  testing::writeText(root_ / "file", "x");
  // A regular file at the path gives the system's not-a-directory error text, and the file is left
  // as it was.
  EXPECT_EQ(ensureSaveFolder((root_ / "file").string()).error(), "Not a directory");
  EXPECT_EQ(testing::readText(root_ / "file"), "x");
}

}  // namespace
}  // namespace kavio::store
