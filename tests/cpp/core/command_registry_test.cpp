#include <gtest/gtest.h>

#include "lib/core/command_registry.h"

namespace kavio {
namespace {

TEST(CommandRegistryTest, RoutesByExactNameAndRefusesUnknownNames) {
  CommandRegistry registry;
  int calls = 0;
  registry.add("get_platform", [&](const CommandArgs&) -> Result<Json> {
    ++calls;
    return Json("linux");
  });

  auto answer = registry.invoke("get_platform", Json::object());
  ASSERT_TRUE(answer.ok());
  EXPECT_EQ(*answer, Json("linux"));

  for (const char* name : {"Get_Platform", "get_platform ", "", "unknown"}) {
    auto refused = registry.invoke(name, Json::object());
    ASSERT_FALSE(refused.ok()) << name;
    EXPECT_NE(refused.error().find("unknown command"), std::string::npos);
  }
  EXPECT_EQ(calls, 1);
}

TEST(CommandRegistryTest, HandlerErrorsReachTheCallerUnchanged) {
  CommandRegistry registry;
  registry.add("list_capture_sources", [](const CommandArgs& args) -> Result<Json> {
    auto kind = args.string("kind");
    if (!kind) return std::move(kind).takeError();
    return fail("unknownCaptureKind");
  });
  EXPECT_EQ(registry.invoke("list_capture_sources", Json{{"kind", "Screen"}}).error(), "unknownCaptureKind");
  EXPECT_NE(registry.invoke("list_capture_sources", Json::object()).error().find("`kind`"), std::string::npos);
}

TEST(CommandRegistryTest, RegisteringANameTwiceIsRefused) {
  CommandRegistry registry;
  registry.add("quit_app", [](const CommandArgs&) -> Result<Json> { return Json(nullptr); });
  EXPECT_THROW(registry.add("quit_app", [](const CommandArgs&) -> Result<Json> { return Json(nullptr); }),
               std::logic_error);
}

}  // namespace
}  // namespace kavio
