/*
 * Tests CommandRegistry routing: a handler runs only for its exact registered name, its error
 * reaches the caller unchanged, a deferred handler answers only when it calls the Reply it was
 * given, and a second registration of a name throws. invokeNow from the test support gives an
 * immediate result, while the deferred test calls invoke directly and collects answers with
 * recordInto.
 */
#include <gtest/gtest.h>

#include "lib/core/command_registry.h"
#include "invoke_support.h"

namespace kavio {
namespace {

using test_support::invokeNow;

TEST(CommandRegistryTest, RoutesByExactNameAndRefusesUnknownNames) {
  CommandRegistry registry;
  int calls = 0;
  registry.add("get_platform", [&](const CommandArgs&) -> Result<Json> {
    ++calls;
    return Json("linux");
  });

  // `calls` counts handler runs, so the final check proves that none of the refused names reached
  // this handler.
  auto answer = invokeNow(registry, "get_platform", Json::object());
  ASSERT_TRUE(answer.ok());
  EXPECT_EQ(*answer, Json("linux"));

  // A case change, a trailing space, the empty name and an unknown name are all refused; names are
  // not normalised before lookup.
  for (const char* name : {"Get_Platform", "get_platform ", "", "unknown"}) {
    auto refused = invokeNow(registry, name, Json::object());
    ASSERT_FALSE(refused.ok()) << name;
    EXPECT_NE(refused.error().find("unknown command"), std::string::npos);
  }
  EXPECT_EQ(calls, 1);
}

TEST(CommandRegistryTest, HandlerErrorsReachTheCallerUnchanged) {
  CommandRegistry registry;
  registry.add("list_capture_sources", [](const CommandArgs& args) -> Result<Json> {
    auto kind = args.string("kind");
    // The argument error is returned as it stands, so the caller sees the key-naming text built by
    // CommandArgs.
    if (!kind) return std::move(kind).takeError();
    return fail("unknownCaptureKind");
  });
  EXPECT_EQ(invokeNow(registry, "list_capture_sources", Json{{"kind", "Screen"}}).error(), "unknownCaptureKind");
  EXPECT_NE(invokeNow(registry, "list_capture_sources", Json::object()).error().find("`kind`"), std::string::npos);
}

TEST(CommandRegistryTest, DeferredCommandsAnswerWhenTheirWorkIsDone) {
  CommandRegistry registry;
  std::vector<Reply> waiting;
  std::string caller;
  // The deferred handler stores its Reply and returns; no answer reaches the caller until that
  // Reply is invoked.
  registry.addDeferred("list_recordings", [&](const CommandArgs& args, Reply reply) {
    caller = args.caller();
    waiting.push_back(std::move(reply));
  });
  test_support::Answers answers;
  // "main" is the caller name, and the handler sees it through args.caller().
  registry.invoke("list_recordings", Json::object(), "main", test_support::recordInto(answers));
  EXPECT_TRUE(answers.received.empty());
  EXPECT_EQ(caller, "main");
  ASSERT_EQ(waiting.size(), 1u);
  // Calling the stored Reply is what delivers the single answer to the recorded caller.
  waiting.front()(Json::array());
  ASSERT_EQ(answers.received.size(), 1u);
  EXPECT_EQ(*answers.received.front(), Json::array());
}

TEST(CommandRegistryTest, RegisteringANameTwiceIsRefused) {
  CommandRegistry registry;
  registry.add("quit_app", [](const CommandArgs&) -> Result<Json> { return Json(nullptr); });
  // Both add and addDeferred throw std::logic_error for a name that is already registered,
  // whichever form registered it first.
  EXPECT_THROW(registry.add("quit_app", [](const CommandArgs&) -> Result<Json> { return Json(nullptr); }),
               std::logic_error);
  EXPECT_THROW(registry.addDeferred("quit_app", [](const CommandArgs&, Reply) {}), std::logic_error);
}

}  // namespace
}  // namespace kavio
