/*
 * Turns a recording's name into a file stem and finds a free ".webm" name for it in a folder.
 * sanitizeFileStem walks the name one UTF-8 sequence at a time and keeps only single-byte letters,
 * digits and spaces. uniqueRecordingPath then tries numbered names until one has no directory
 * entry.
 */
#include "lib/store/file_names.h"

#include <algorithm>
#include <system_error>

#include "lib/store/utf8.h"

namespace kavio::store {
namespace {

bool keepsItsPlace(char character) {
  return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
         (character >= '0' && character <= '9') || character == ' ';
}

bool isTaken(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}  // namespace

std::string sanitizeFileStem(std::string_view name) {
  std::string stem;
  stem.reserve(name.size());
  bool spacePending = false;
  std::size_t at = 0;
  while (at < name.size()) {
    const char character = name[at];
    // A stray byte that is not valid UTF-8 counts as one character of its own.
    const std::size_t length = std::max<std::size_t>(1, utf8SequenceLength(name, at));
    at += length;
    if (character == ' ') {
      // A space is only remembered, and only after a kept character, so leading spaces vanish. It
      // is written just before the next non-space, so a run becomes one space and trailing ones
      // never appear.
      spacePending = !stem.empty();
      continue;
    }
    if (spacePending) stem += ' ';
    spacePending = false;
    // For example "a é" gives "a -": the two-byte é has length 2, so it becomes one dash.
    stem += (length == 1 && keepsItsPlace(character)) ? character : '-';
  }
  return stem;
}

UniquePath uniqueRecordingPath(const std::string& folder, const std::string& stem) {
  const std::filesystem::path base(folder);
  std::string fileName = stem + ".webm";
  for (unsigned long long suffix = 1; isTaken(base / fileName); ++suffix) {
    fileName = stem + " (" + std::to_string(suffix) + ").webm";
  }
  return {base / fileName, fileName};
}

}  // namespace kavio::store
