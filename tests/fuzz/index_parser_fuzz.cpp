// Any bytes as the text of a recordings index: the parser must answer with
// entries or an error, and whatever it accepts must survive a write and a
// read unchanged (the host rewrites the index on every change).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lib/store/index_file.h"
#include "lib/store/index_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto entries = kavio::store::parseIndex(text);
  if (!entries) return 0;
  auto again = kavio::store::parseIndex(kavio::store::serializeIndex(*entries));
  if (!again || *again != *entries) __builtin_trap();
  return 0;
}
