#pragma once
// The one table of named host commands. Every invocation gets exactly one
// answer: the handler's result, or a refusal for a name nobody registered.
// Invoked on the UI thread. Most commands answer at once; a deferred one
// answers later, once work done elsewhere (a worker thread) is over.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "lib/core/command_args.h"

namespace kavio {

// Takes the one answer to an invocation, on the UI thread.
using Reply = std::function<void(Result<Json>)>;
using CommandHandler = std::function<Result<Json>(const CommandArgs&)>;
// Must call `reply` exactly once, now or later. `CommandArgs` lives only
// during the call: read what is needed before handing work on.
using DeferredCommandHandler = std::function<void(const CommandArgs&, Reply reply)>;

class CommandRegistry {
 public:
  // Registering a name twice is a programming error and throws at start-up.
  void add(std::string name, CommandHandler handler);
  void addDeferred(std::string name, DeferredCommandHandler handler);

  // `caller` is the label of the window that asked.
  void invoke(std::string_view name, const Json& arguments, std::string_view caller, Reply reply) const;

  bool contains(std::string_view name) const;

 private:
  std::map<std::string, DeferredCommandHandler, std::less<>> handlers_;
};

}  // namespace kavio
