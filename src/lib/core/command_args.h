#pragma once
// Typed access to one command's JSON argument object. Every accessor produces
// the argument error that names the key and the command, so no command has to
// spell that text out itself. Extra keys are ignored.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "lib/core/result.h"
#include "lib/store/recording_entry.h"

namespace kavio {

using Json = nlohmann::json;

class CommandArgs {
 public:
  // `arguments` must outlive this object. A non-object (e.g. null) is treated
  // as an empty object so commands without arguments accept anything.
  // `caller` is the label of the window that asked (empty when none did).
  CommandArgs(std::string_view command, const Json& arguments, std::string_view caller = {});

  bool has(std::string_view key) const;

  Result<std::string> string(std::string_view key) const;
  Result<bool> boolean(std::string_view key) const;
  // Any JSON number; integers and fractions alike.
  Result<double> number(std::string_view key) const;
  // A whole number from `min` to `max` (a JSON number without fraction).
  Result<std::int64_t> integer(std::string_view key, std::int64_t min, std::int64_t max) const;
  // The raw JSON value of a present key (any type).
  Result<Json> value(std::string_view key) const;
  Result<std::vector<store::ChapterEntry>> chapters(std::string_view key) const;
  // An array of integers 0–255, one per byte.
  Result<std::vector<std::uint8_t>> bytes(std::string_view key) const;

  std::string_view command() const { return command_; }
  const std::string& caller() const { return caller_; }

  // The argument error text for `key`, e.g. for checks a command makes itself.
  Error argumentError(std::string_view key, std::string_view problem) const;

 private:
  Result<const Json*> find(std::string_view key) const;

  std::string command_;
  std::string caller_;
  const Json& arguments_;
};

}  // namespace kavio
