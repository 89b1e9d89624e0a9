#pragma once
// How a recording's name becomes the name of its media file.
#include <filesystem>
#include <string>
#include <string_view>

namespace kavio::store {

// Every character other than an ASCII letter, digit or space becomes one "-"
// (a multi-byte UTF-8 character counts as one character); runs of spaces
// collapse to one and leading and trailing spaces go. Empty for an empty or
// all-space name.
std::string sanitizeFileStem(std::string_view name);

struct UniquePath {
  std::filesystem::path path;  // the folder as given joined with file_name
  std::string file_name;
};

// The first of "<stem>.webm", "<stem> (1).webm", "<stem> (2).webm", ... for
// which the folder holds no directory entry (a dangling link counts as taken).
UniquePath uniqueRecordingPath(const std::string& folder, const std::string& stem);

}  // namespace kavio::store
