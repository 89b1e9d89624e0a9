/*
 * Reads typed values out of one command's JSON argument object. Every accessor goes through find,
 * so a missing key and a wrong type both become an argument error naming the key and the command.
 * Scalar accessors check the JSON type before converting, and integer builds on number. chapters
 * and bytes check each array element in turn, stop at the first bad one and name its index.
 */
#include "lib/core/command_args.h"

#include <cmath>

namespace kavio {
namespace {

// One shared empty object stands in for non-object arguments; it is static, so the reference the
// constructor keeps stays valid for the whole program.
const Json& emptyObject() {
  static const Json empty = Json::object();
  return empty;
}

// Names a JSON type for error texts. Signed and unsigned integers read the same, while 1.5 reads
// as a number with a fraction.
std::string describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number with a fraction";
    default: return "an unsupported value";
  }
}

}  // namespace

CommandArgs::CommandArgs(std::string_view command, const Json& arguments, std::string_view caller)
    : command_(command), caller_(caller), arguments_(arguments.is_object() ? arguments : emptyObject()) {}

// Checks presence only, so a key set to null still counts as present.
bool CommandArgs::has(std::string_view key) const { return arguments_.find(key) != arguments_.end(); }

Error CommandArgs::argumentError(std::string_view key, std::string_view problem) const {
  return fail("invalid args `" + std::string(key) + "` for command `" + command_ + "`: " +
              std::string(problem));
}

Result<const Json*> CommandArgs::find(std::string_view key) const {
  auto it = arguments_.find(key);
  if (it == arguments_.end()) {
    return argumentError(key, "command " + command_ + " missing required key " + std::string(key));
  }
  return &*it;
}

Result<std::string> CommandArgs::string(std::string_view key) const {
  auto found = find(key);
  if (!found) return std::move(found).takeError();
  const Json& value = **found;
  if (!value.is_string()) return argumentError(key, "expected a string, found " + describe(value));
  return value.get<std::string>();
}

Result<bool> CommandArgs::boolean(std::string_view key) const {
  auto found = find(key);
  if (!found) return std::move(found).takeError();
  if (!(*found)->is_boolean()) return argumentError(key, "expected a boolean, found " + describe(**found));
  return (*found)->get<bool>();
}

Result<double> CommandArgs::number(std::string_view key) const {
  auto found = find(key);
  if (!found) return std::move(found).takeError();
  if (!(*found)->is_number()) return argumentError(key, "expected a number, found " + describe(**found));
  // get<double> converts integer storage too, so 3 reads as 3.0.
  return (*found)->get<double>();
}

Result<std::int64_t> CommandArgs::integer(std::string_view key, std::int64_t min, std::int64_t max) const {
  auto value = number(key);
  if (!value) return std::move(value).takeError();
  // The check runs on the double: 2.5 fails the floor test, and 9000 fails a 2–8192 range. The
  // error text dumps the raw JSON value, so a fraction is shown exactly as it was given.
  if (*value != std::floor(*value) || *value < double(min) || *value > double(max)) {
    return argumentError(key, "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                                  ", found " + (*find(key))->dump());
  }
  return std::int64_t(*value);
}

Result<Json> CommandArgs::value(std::string_view key) const {
  auto found = find(key);
  if (!found) return std::move(found).takeError();
  return **found;
}

Result<std::vector<store::ChapterEntry>> CommandArgs::chapters(std::string_view key) const {
  auto found = find(key);
  if (!found) return std::move(found).takeError();
  const Json& value = **found;
  if (!value.is_array()) return argumentError(key, "expected an array of chapters, found " + describe(value));

  std::vector<store::ChapterEntry> chapters;
  chapters.reserve(value.size());
  for (std::size_t index = 0; index < value.size(); ++index) {
    const Json& item = value[index];
    const std::string where = "chapter " + std::to_string(index) + ": ";
    if (!item.is_object()) return argumentError(key, where + "expected an object, found " + describe(item));
    store::ChapterEntry chapter;
    // The three string fields are read in this order, so a chapter missing both id and label
    // reports id.
    for (auto [field, target] : {std::pair{"id", &chapter.id}, std::pair{"label", &chapter.label},
                                 std::pair{"timestamp", &chapter.timestamp}}) {
      auto it = item.find(field);
      if (it == item.end()) return argumentError(key, where + "missing field `" + field + "`");
      if (!it->is_string()) return argumentError(key, where + "`" + field + "` must be a string");
      *target = it->get<std::string>();
    }
    auto time = item.find("time");
    if (time == item.end()) return argumentError(key, where + "missing field `time`");
    // JSON numbers with a fraction (1.5) or a sign (-1) are not a millisecond count.
    if (time->is_number_unsigned()) {
      chapter.time = time->get<std::uint64_t>();
    } else if (time->is_number_integer() && time->get<std::int64_t>() >= 0) {
      chapter.time = static_cast<std::uint64_t>(time->get<std::int64_t>());
    } else {
      return argumentError(key, where + "`time` must be a non-negative integer, found " + describe(*time));
    }
    chapters.push_back(std::move(chapter));
  }
  return chapters;
}

Result<std::vector<std::uint8_t>> CommandArgs::bytes(std::string_view key) const {
  auto found = find(key);
  if (!found) return std::move(found).takeError();
  const Json& value = **found;
  if (!value.is_array()) return argumentError(key, "expected an array of bytes, found " + describe(value));
  std::vector<std::uint8_t> bytes;
  bytes.reserve(value.size());
  for (std::size_t index = 0; index < value.size(); ++index) {
    const Json& item = value[index];
    // Both integer storage kinds are accepted within 0–255. Floats and other types fail, so 256,
    // -1 and 1.0 are all rejected, with the element's index in the message.
    bool inRange = (item.is_number_unsigned() && item.get<std::uint64_t>() <= 255) ||
                   (item.is_number_integer() && item.get<std::int64_t>() >= 0 && item.get<std::int64_t>() <= 255);
    if (!inRange) {
      return argumentError(key, "element " + std::to_string(index) + " is not an integer from 0 to 255");
    }
    // Reading unsigned storage as int64 is sound here because the range check has already kept the
    // value at 255 or below.
    bytes.push_back(static_cast<std::uint8_t>(item.get<std::int64_t>()));
  }
  return bytes;
}

}  // namespace kavio
