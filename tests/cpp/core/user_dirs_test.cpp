/*
 * Runs userDirFromConfig over a table of config texts, each asking for the XDG_VIDEOS_DIR key
 * under a fixed home, and compares the folder it gives, or its absence, with the expected one.
 * Read together, the cases set the rules: a value is absolute or begins with $HOME followed by a
 * slash or nothing, quoting and backslash escapes follow the shell, trailing slashes are dropped,
 * anything else yields nothing, and among several lines for the key the last well-formed one
 * counts.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lib/user_dirs.h"

namespace kavio {
namespace {

TEST(UserDirFromConfig, ReadsTheFileAsXdgUserDirsWritesIt) {
  // An expected folder of std::nullopt means the text must give no folder at all, not an empty
  // one.
  struct Case {
    const char* what;
    std::string file;
    std::optional<std::string> folder;
  };
  // Each case's file text is read on its own, so one case's lines never affect another's result.
  const std::vector<Case> cases{
      {"home-relative, quoted", "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n", "/home/ana/Videos"},
      {"localised name", "XDG_VIDEOS_DIR=\"$HOME/Vidéos\"\n", "/home/ana/Vidéos"},
      {"absolute path", "XDG_VIDEOS_DIR=\"/srv/media/ana\"\n", "/srv/media/ana"},
      {"bare word", "XDG_VIDEOS_DIR=$HOME/Filme\n", "/home/ana/Filme"},
      {"disabled folder: the home itself", "XDG_VIDEOS_DIR=\"$HOME/\"\n", "/home/ana"},
      {"$HOME alone", "XDG_VIDEOS_DIR=\"$HOME\"", "/home/ana"},
      {"trailing slashes dropped", "XDG_VIDEOS_DIR=\"/srv/videos//\"", "/srv/videos"},
      {"escaped quote, backslash and dollar", R"(XDG_VIDEOS_DIR="$HOME/My \"Clips\" \\ \$5")", R"(/home/ana/My "Clips" \ $5)"},
      {"other backslashes kept in quotes", R"(XDG_VIDEOS_DIR="$HOME/a\b")", R"(/home/ana/a\b)"},
      {"spaces in the name", "XDG_VIDEOS_DIR=\"$HOME/Mes vidéos\"", "/home/ana/Mes vidéos"},
      {"blanks around =, CRLF and a comment after",
       "  XDG_VIDEOS_DIR = \"$HOME/Videos\"  # set by hand\r\n", "/home/ana/Videos"},
      {"comments and other keys around it",
       "# This file is written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "#XDG_VIDEOS_DIR=\"$HOME/Old\"\nXDG_VIDEOS_DIR=\"$HOME/Videos\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n",
       "/home/ana/Videos"},
      {"the last good line wins", "XDG_VIDEOS_DIR=\"$HOME/A\"\nXDG_VIDEOS_DIR=\"$HOME/B\"\n", "/home/ana/B"},
      {"a bad line keeps the earlier value", "XDG_VIDEOS_DIR=\"$HOME/A\"\nXDG_VIDEOS_DIR=\"Videos\"\n", "/home/ana/A"},
      {"empty file", "", std::nullopt},
      {"only other keys", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", std::nullopt},
      {"a longer key is another key", "XDG_VIDEOS_DIRS=\"$HOME/Videos\"\n", std::nullopt},
      {"relative path", "XDG_VIDEOS_DIR=\"Videos\"\n", std::nullopt},
      {"tilde is not expanded by the shell in quotes", "XDG_VIDEOS_DIR=\"~/Videos\"\n", std::nullopt},
      {"a variable that only starts like HOME", "XDG_VIDEOS_DIR=\"$HOMEDIR/Videos\"\n", std::nullopt},
      {"another variable", "XDG_VIDEOS_DIR=\"$XDG_DATA_HOME/v\"\n", std::nullopt},
      {"escaped $HOME is no variable", R"(XDG_VIDEOS_DIR="\$HOME/Videos")", std::nullopt},
      {"command substitution", "XDG_VIDEOS_DIR=\"/srv/`whoami`\"\n", std::nullopt},
      {"unclosed quote", "XDG_VIDEOS_DIR=\"$HOME/Videos\n", std::nullopt},
      {"text after the value", "XDG_VIDEOS_DIR=\"$HOME/Videos\" rm -rf\n", std::nullopt},
      {"empty value", "XDG_VIDEOS_DIR=\"\"\n", std::nullopt},
      {"no value", "XDG_VIDEOS_DIR=\n", std::nullopt},
      {"no equals sign", "XDG_VIDEOS_DIR \"$HOME/Videos\"\n", std::nullopt},
      {"not UTF-8", "XDG_VIDEOS_DIR=\"$HOME/V\xe9\x64\x65os\"\n", std::nullopt},
  };
  for (const Case& c : cases) {
    // EXPECT rather than ASSERT lets the loop go on, so every failing case is reported, each
    // tagged with its label.
    EXPECT_EQ(userDirFromConfig(c.file, "XDG_VIDEOS_DIR", "/home/ana"), c.folder) << c.what;
  }
}

}  // namespace
}  // namespace kavio
