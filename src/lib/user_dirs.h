#pragma once
// The user's special folders as the freedesktop user-dirs configuration names
// them: $XDG_CONFIG_HOME/user-dirs.dirs, written by xdg-user-dirs-update in the
// user's language (XDG_VIDEOS_DIR="$HOME/Vidéos") and read by every desktop's
// file chooser, so the app's default folders land where the user's files do.
#include <optional>
#include <string>
#include <string_view>

namespace kavio {

// The folder that `fileText` (the contents of user-dirs.dirs) gives for `key`,
// e.g. "XDG_VIDEOS_DIR", with a leading "$HOME" replaced by `home` and trailing
// slashes removed. Values are shell words as xdg-user-dirs writes them: "$HOME/…"
// or an absolute path, double-quoted with \" \\ \$ \` escapes, or bare. Comments,
// other keys and lines that are not such an assignment (relative paths, an
// unclosed quote, text after the value, bytes that are not UTF-8) are skipped;
// of several good lines the last wins, as when the shell sources the file.
// nullopt when no line gives the key a usable folder.
std::optional<std::string> userDirFromConfig(std::string_view fileText, std::string_view key, std::string_view home);

// The user's videos folder: XDG_VIDEOS_DIR from user-dirs.dirs in
// $XDG_CONFIG_HOME (when that is an absolute path) or else home + "/.config";
// home + "/Videos" when the file is missing or gives no usable value.
std::string userVideosFolder(const std::string& home);

}  // namespace kavio
