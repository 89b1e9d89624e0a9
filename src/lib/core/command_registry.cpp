/*
 * Keeps every handler in deferred form and wraps immediate handlers so that they reply at once
 * with their result. invoke builds the CommandArgs over the caller's JSON and passes the reply on,
 * or refuses an unknown name itself.
 */
#include "lib/core/command_registry.h"

#include <stdexcept>

namespace kavio {

void CommandRegistry::add(std::string name, CommandHandler handler) {
  addDeferred(std::move(name), [handler = std::move(handler)](const CommandArgs& args, Reply reply) {
    reply(handler(args));
  });
}

void CommandRegistry::addDeferred(std::string name, DeferredCommandHandler handler) {
  // A duplicate name throws instead of replacing the first handler.
  if (handlers_.contains(name)) throw std::logic_error("command registered twice: " + name);
  handlers_.emplace(std::move(name), std::move(handler));
}

void CommandRegistry::invoke(std::string_view name, const Json& arguments, std::string_view caller,
                             Reply reply) const {
  auto it = handlers_.find(name);
  if (it == handlers_.end()) {
    reply(fail("unknown command `" + std::string(name) + "`"));
    return;
  }
  it->second(CommandArgs(name, arguments, caller), std::move(reply));
}

bool CommandRegistry::contains(std::string_view name) const { return handlers_.find(name) != handlers_.end(); }

}  // namespace kavio
