#pragma once
// Invokes a registry command from a test and collects its answers, so a test
// can tell an answer given during the call from one given later, and count
// them (every invocation must be answered exactly once).
#include <optional>
#include <string_view>
#include <vector>

#include "lib/core/command_registry.h"

namespace kavio::test_support {

struct Answers {
  std::vector<Result<Json>> received;
};

// The Reply that records into `answers`, which must outlive every call.
inline Reply recordInto(Answers& answers) {
  return [&answers](Result<Json> result) { answers.received.push_back(std::move(result)); };
}

// The answer of a command that answers during the call.
inline Result<Json> invokeNow(const CommandRegistry& registry, std::string_view name, const Json& args,
                              std::string_view caller = "main") {
  Answers answers;
  registry.invoke(name, args, caller, recordInto(answers));
  if (answers.received.size() != 1) return fail("answered " + std::to_string(answers.received.size()) + " times");
  return answers.received.front();
}

}  // namespace kavio::test_support
