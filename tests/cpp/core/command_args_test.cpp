/*
 * Table tests for the CommandArgs accessors string, chapters, bytes and integer, each reading one
 * key from a parsed JSON object. On success the decoded value is compared exactly; on failure the
 * error text has to contain the backticked key, the command name given to CommandArgs, and for
 * strings and integers a phrase naming what was wrong. The parameterised suites use TestWithParam,
 * and the string table supplies its own name generator.
 */
#include <optional>

#include <gtest/gtest.h>

#include "lib/core/command_args.h"

namespace kavio {
namespace {

// One row of the string-argument table: a readable name, the raw JSON of the arguments, whether
// decoding succeeds, and a phrase the error must contain.
struct ArgumentCase {
  const char* name;
  const char* json;
  bool ok;
  const char* errorFragment;  // must appear in the error text
};

class StringArgumentTest : public testing::TestWithParam<ArgumentCase> {};

TEST_P(StringArgumentTest, DecodesOrNamesKeyAndCommand) {
  const auto& c = GetParam();
  const Json args = Json::parse(c.json);
  // The command name is passed only so the test can check that it appears in the error text.
  auto value = CommandArgs("list_recordings", args).string("folder");
  ASSERT_EQ(value.ok(), c.ok) << c.json;
  if (c.ok) {
    EXPECT_EQ(*value, "/tmp/x");
  } else {
    EXPECT_NE(value.error().find("`folder`"), std::string::npos) << value.error();
    EXPECT_NE(value.error().find("list_recordings"), std::string::npos) << value.error();
    EXPECT_NE(value.error().find(c.errorFragment), std::string::npos) << value.error();
  }
}

// The "not an object" row parses to a top-level null, which is reported the same way as an absent
// key.
INSTANTIATE_TEST_SUITE_P(Table, StringArgumentTest,
                         testing::Values(ArgumentCase{"present", R"({"folder":"/tmp/x"})", true, ""},
                                         ArgumentCase{"extra keys ignored", R"({"folder":"/tmp/x","more":1})", true, ""},
                                         ArgumentCase{"absent", R"({})", false, "missing required key folder"},
                                         ArgumentCase{"number", R"({"folder":5})", false, "found an integer"},
                                         ArgumentCase{"null", R"({"folder":null})", false, "found null"},
                                         ArgumentCase{"not an object", R"(null)", false, "missing"}),
                         [](const auto& info) {
                           // Test names may contain only letters, digits and underscores, so every
                           // other character becomes '_', e.g. "extra keys ignored" becomes
                           // "extra_keys_ignored".
                           std::string name = info.param.name;
                           for (char& c : name) if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

struct ChapterCase {
  const char* time;
  bool ok;
  std::uint64_t expected;
};

class ChapterTimeTest : public testing::TestWithParam<ChapterCase> {};

TEST_P(ChapterTimeTest, AcceptsOnlyNonNegativeIntegers) {
  const auto& c = GetParam();
  // The time value is spliced into the JSON text unquoted, so the row "\"1500\"" produces a JSON
  // string and "null" a JSON null, both of which must be refused.
  const Json args = Json::parse(std::string(R"({"chapters":[{"id":"c1","label":"Intro","timestamp":"00:01","time":)") +
                                c.time + "}]}");
  auto chapters = CommandArgs("save_recording", args).chapters("chapters");
  ASSERT_EQ(chapters.ok(), c.ok) << c.time;
  if (c.ok) {
    ASSERT_EQ(chapters->size(), 1u);
    // The entry is compared in the order id, label, time, timestamp.
    EXPECT_EQ((*chapters)[0], (store::ChapterEntry{"c1", "Intro", c.expected, "00:01"}));
  } else {
    EXPECT_NE(chapters.error().find("save_recording"), std::string::npos);
    EXPECT_NE(chapters.error().find("`chapters`"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ChapterTimeTest,
                         testing::Values(ChapterCase{"1500", true, 1500}, ChapterCase{"0", true, 0},
                                         ChapterCase{"18446744073709551615", true, 18446744073709551615ull},
                                         ChapterCase{"1.5", false, 0}, ChapterCase{"-1", false, 0},
                                         ChapterCase{"\"1500\"", false, 0}, ChapterCase{"null", false, 0}));

TEST(ChapterArgumentTest, MissingFieldOrWrongShapeFails) {
  // Refused shapes, in order: a chapter without `timestamp`, a numeric `id`, an array element that
  // is not an object, and `chapters` given as an object rather than an array.
  for (const char* json : {R"({"chapters":[{"id":"a","label":"b","time":1}]})",
                           R"({"chapters":[{"id":1,"label":"b","time":1,"timestamp":"t"}]})", R"({"chapters":[5]})",
                           R"({"chapters":{}})"}) {
    auto chapters = CommandArgs("save_recording", Json::parse(json)).chapters("chapters");
    EXPECT_FALSE(chapters.ok()) << json;
  }
  // An empty chapter list is valid and decodes to an empty vector.
  auto empty = CommandArgs("save_recording", Json::parse(R"({"chapters":[]})")).chapters("chapters");
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(empty->empty());
}

TEST(ByteArgumentTest, EveryElementMustBeAByte) {
  // 0 and 255 are both accepted, so each element is checked against the inclusive byte range.
  auto good = CommandArgs("save_recording", Json::parse(R"({"data":[1,2,255,0]})")).bytes("data");
  ASSERT_TRUE(good.ok());
  EXPECT_EQ(*good, (std::vector<std::uint8_t>{1, 2, 255, 0}));
  // Refused: values just past either end of the range, a fraction, a numeric string, and a string
  // in place of the array.
  for (const char* json : {R"({"data":[256]})", R"({"data":[-1]})", R"({"data":[1.5]})", R"({"data":["1"]})",
                           R"({"data":"AQI="})"}) {
    auto bytes = CommandArgs("save_recording", Json::parse(json)).bytes("data");
    ASSERT_FALSE(bytes.ok()) << json;
    EXPECT_NE(bytes.error().find("`data`"), std::string::npos);
  }
}

TEST(IntegerArgumentTest, AcceptsWholeNumbersWithinTheRangeOnly) {
  struct Case {
    const char* json;
    std::optional<std::int64_t> value;
  };
  // 30.0 decodes to 30, so a whole-valued float is accepted, while 29.97 is not; 1 and 120 pass
  // and 0 and 121 fail, so both bounds are inclusive.
  const Case cases[] = {
      {R"({"fps":30})", 30},          {R"({"fps":1})", 1},       {R"({"fps":120})", 120},
      {R"({"fps":30.0})", 30},        {R"({"fps":0})", {}},      {R"({"fps":121})", {}},
      {R"({"fps":29.97})", {}},       {R"({"fps":"30"})", {}},   {R"({})", {}},
  };
  for (const Case& c : cases) {
    auto value = CommandArgs("prepare_native_recording", Json::parse(c.json)).integer("fps", 1, 120);
    if (c.value) {
      ASSERT_TRUE(value.ok()) << c.json << ": " << value.error();
      EXPECT_EQ(*value, *c.value) << c.json;
    } else {
      ASSERT_FALSE(value.ok()) << c.json;
      // The error has to name the key and the command in exactly this phrase.
      EXPECT_NE(value.error().find("`fps` for command `prepare_native_recording`"), std::string::npos) << value.error();
    }
  }
}

}  // namespace
}  // namespace kavio
