#include "lib/user_dirs.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "lib/store/utf8.h"

namespace kavio {
namespace {

constexpr std::string_view kBlanks = " \t\r";
constexpr std::string_view kHomeVariable = "$HOME";

std::string_view trimLeft(std::string_view text) {
  const std::size_t start = text.find_first_not_of(kBlanks);
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

// After the value only blanks or a comment may follow.
bool isEndOfLine(std::string_view rest) {
  rest = trimLeft(rest);
  return rest.empty() || rest.front() == '#';
}

struct ShellWord {
  bool startsWithHome = false;  // an unescaped "$HOME" followed by "/" or the word's end
  std::string text;             // the word without quotes and escapes, "$HOME" left out when startsWithHome
};

// One shell word as xdg-user-dirs writes it: double-quoted, where a backslash
// escapes only the four characters the shell treats specially there, or bare.
std::optional<ShellWord> readShellWord(std::string_view value) {
  ShellWord word;
  const bool quoted = !value.empty() && value.front() == '"';
  std::size_t at = quoted ? 1 : 0;
  const std::string_view afterQuote = value.substr(at);
  if (afterQuote.substr(0, kHomeVariable.size()) == kHomeVariable) {
    const std::string_view next = afterQuote.substr(kHomeVariable.size(), 1);
    const bool wordEnds = next.empty() || (quoted ? next == "\"" : kBlanks.find(next.front()) != std::string_view::npos);
    if (next == "/" || wordEnds) {
      word.startsWithHome = true;
      at += kHomeVariable.size();
    }
  }
  for (; at < value.size(); ++at) {
    const char c = value[at];
    if (quoted && c == '"') return isEndOfLine(value.substr(at + 1)) ? std::optional(word) : std::nullopt;
    if (!quoted && kBlanks.find(c) != std::string_view::npos) {
      return isEndOfLine(value.substr(at)) ? std::optional(word) : std::nullopt;
    }
    if (c == '\\' && at + 1 < value.size()) {
      const char escaped = value[at + 1];
      if (!quoted || escaped == '"' || escaped == '\\' || escaped == '$' || escaped == '`') {
        word.text += escaped;
        ++at;
        continue;
      }
    }
    // Variables and substitutions other than the leading $HOME, and quotes
    // inside a bare word, are shell syntax this reader does not evaluate.
    if (c == '$' || c == '`' || (!quoted && (c == '"' || c == '\''))) return std::nullopt;
    word.text += c;
  }
  if (quoted) return std::nullopt;  // the closing quote is missing
  return word;
}

std::optional<std::string> folderFromAssignment(std::string_view line, std::string_view key, std::string_view home) {
  line = trimLeft(line);
  if (line.substr(0, key.size()) != key) return std::nullopt;
  std::string_view rest = trimLeft(line.substr(key.size()));
  if (rest.empty() || rest.front() != '=') return std::nullopt;
  auto word = readShellWord(trimLeft(rest.substr(1)));
  if (!word) return std::nullopt;
  std::string folder;
  if (word->startsWithHome) {
    folder = std::string(home) + word->text;
  } else if (!word->text.empty() && word->text.front() == '/') {
    folder = word->text;
  } else {
    return std::nullopt;  // relative paths mean nothing here
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.empty() || store::firstInvalidUtf8(folder)) return std::nullopt;
  return folder;
}

}  // namespace

std::optional<std::string> userDirFromConfig(std::string_view fileText, std::string_view key, std::string_view home) {
  std::optional<std::string> found;
  while (!fileText.empty()) {
    const std::size_t end = fileText.find('\n');
    const std::string_view line = fileText.substr(0, end);
    fileText = end == std::string_view::npos ? std::string_view() : fileText.substr(end + 1);
    if (auto folder = folderFromAssignment(line, key, home)) found = std::move(folder);
  }
  return found;
}

std::string userVideosFolder(const std::string& home) {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  // The base-directory rules ignore a relative XDG_CONFIG_HOME.
  const std::string configFolder =
      configHome != nullptr && configHome[0] == '/' ? std::string(configHome) : home + "/.config";
  std::ifstream file(configFolder + "/user-dirs.dirs", std::ios::binary);
  if (file) {
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (auto folder = userDirFromConfig(text, "XDG_VIDEOS_DIR", home)) return *folder;
  }
  return home + "/Videos";
}

}  // namespace kavio
