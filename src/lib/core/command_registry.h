#pragma once
// The one table of named host commands. Every invocation gets exactly one
// answer: the handler's result, or a refusal for a name nobody registered.
// UI thread only: commands run one at a time, which the recordings index
// relies on (read-modify-write without a lock).
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "lib/core/command_args.h"

namespace kavio {

using CommandHandler = std::function<Result<Json>(const CommandArgs&)>;

class CommandRegistry {
 public:
  // Registering a name twice is a programming error and throws at start-up.
  void add(std::string name, CommandHandler handler);

  Result<Json> invoke(std::string_view name, const Json& arguments) const;

  bool contains(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, CommandHandler, std::less<>> handlers_;
};

}  // namespace kavio
