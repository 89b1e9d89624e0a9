// Any JSON a page may send as a command's arguments, read through every
// typed accessor the commands use: each must give a value or the argument
// error naming its key, never anything else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "lib/core/command_args.h"

namespace {

template <class Answer>
void expectValueOrKeyedError(const Answer& answer, const std::string& key) {
  if (!answer && answer.error().find("`" + key + "`") == std::string::npos) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const kavio::Json arguments = kavio::Json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
  if (arguments.is_discarded()) return 0;
  const kavio::CommandArgs args("save_recording", arguments, "main");
  std::vector<std::string> keys = {"folder", "id", "chapters", "data", "time", "value"};
  if (arguments.is_object()) {
    for (const auto& item : arguments.items()) keys.push_back(item.key());
  }
  for (const std::string& key : keys) {
    expectValueOrKeyedError(args.string(key), key);
    expectValueOrKeyedError(args.boolean(key), key);
    expectValueOrKeyedError(args.number(key), key);
    expectValueOrKeyedError(args.value(key), key);
    expectValueOrKeyedError(args.chapters(key), key);
    expectValueOrKeyedError(args.bytes(key), key);
  }
  return 0;
}
