// Listing rules and source-id lookup against a scripted facility.
#include "capture/capture_sources.h"

#include <gtest/gtest.h>

#include "fake_facility.h"

namespace kavio::capture {
namespace {

using testing::FakeFacility;
using testing::FakeMonitor;
using testing::FakeWindow;

// Collects each listed source's "name" in listing order, so a case can compare the whole visible
// list at once; `at` throws if an entry lacks a name.
std::vector<std::string> names(const nlohmann::json& sources) {
  std::vector<std::string> result;
  for (const auto& source : sources) result.push_back(source.at("name").get<std::string>());
  return result;
}

// Kinds match exactly and case-sensitively, so capitalised, plural, empty or near-synonym kinds
// such as "display" must all be refused with the code "unknownCaptureKind" rather than mapped to a
// known kind.
TEST(ListCaptureSources, RefusesUnknownKinds) {
  FakeFacility facility;
  for (const std::string_view kind : {"Screen", "", "windows", "TAB", "display"}) {
    auto listed = listCaptureSources(facility, kind);
    ASSERT_FALSE(listed) << kind;
    EXPECT_EQ(listed.error(), "unknownCaptureKind") << kind;
  }
}

// For each accepted kind, the facility's own listing error text must reach the caller unchanged,
// not be replaced by a code of the listing's.
TEST(ListCaptureSources, PassesOnListingFailures) {
  FakeFacility facility;
  facility.listingFailure = "the display went away";
  for (const std::string_view kind : {"screen", "window", "tab"}) {
    auto listed = listCaptureSources(facility, kind);
    ASSERT_FALSE(listed) << kind;
    EXPECT_EQ(listed.error(), "the display went away") << kind;
  }
}

// An unreadable monitor name becomes "Display N", where N is the 1-based position in the
// facility's order and not the monitor id: ids 7, 3, 9 give "Display 1", "DP-1", "Display 3".
TEST(ListCaptureSources, MonitorsKeepTheirOrderAndNumberUnnamedOnes) {
  FakeFacility facility;
  facility.monitors = {FakeMonitor{7, fail("unreadable")}, FakeMonitor{3, std::string("DP-1"), false},
                       FakeMonitor{9, fail("unreadable")}};
  auto listed = listCaptureSources(facility, "screen");
  ASSERT_TRUE(listed) << listed.error();
  EXPECT_EQ(names(*listed), (std::vector<std::string>{"Display 1", "DP-1", "Display 3"}));
  const auto& first = (*listed)[0];
  EXPECT_EQ(first.at("id"), "display:7");
  EXPECT_EQ(first.at("kind"), "display");
  // The first monitor's grab succeeds, so its thumbnail is a JPEG data URL; the second is not
  // grabbable, so it is still listed but with a null thumbnail.
  EXPECT_TRUE(first.at("thumbnail").get<std::string>().starts_with("data:image/jpeg;base64,/9j/"));
  EXPECT_TRUE((*listed)[1].at("thumbnail").is_null()) << "a failed grab leaves the tile without a picture";
  EXPECT_EQ(first.size(), 4u) << "exactly id, name, kind, thumbnail";
}

// One scripted window listing: `rule` labels failures, `kind` is passed to the listing, and
// `expectedNames` is the complete ordered list that must survive every filter.
struct WindowCase {
  const char* rule;
  std::string_view kind;
  std::vector<FakeWindow> windows;
  std::vector<std::string> expectedNames;
};

// Takes application before title, although FakeWindow stores title first, and swaps them into
// place; every window made here is grabbable.
FakeWindow window(std::uint32_t id, Result<std::string> application, Result<std::string> title,
                  Result<bool> minimised = false) {
  return FakeWindow{id, std::move(title), std::move(application), std::move(minimised), true};
}

// Function-local static, so the case table is built once on first use and shared by every later
// call.
const std::vector<WindowCase>& windowCases() {
  static const std::vector<WindowCase> cases = {
      {"application and title joined by an em dash",
       "window",
       {window(1, std::string("Notepad"), std::string("notes.txt"))},
       {"Notepad \u2014 notes.txt"}},
      {"a browser tab keeps its full name and kind window",
       "tab",
       {window(1, std::string("Google Chrome"), std::string("New Tab - Google Chrome"))},
       {"Google Chrome \u2014 New Tab - Google Chrome"}},
      {"empty title: the application's name",
       "window",
       {window(1, std::string("Terminal"), std::string(""))},
       {"Terminal"}},
      {"blank application: the title", "window", {window(1, std::string(" \t"), std::string("Report"))}, {"Report"}},
      {"untrimmed texts are kept in the name",
       "window",
       {window(1, std::string("Editor "), std::string("  draft  "))},
       {"Editor  \u2014   draft  "}},
      {"no usable name at all: not listed",
       "window",
       {window(1, std::string(""), std::string("")), window(2, std::string("  "), std::string("\u00A0\u3000")),
        window(3, fail("gone"), fail("gone"))},
       {}},
      {"unreadable title counts as empty", "window", {window(1, std::string("Files"), fail("no title"))}, {"Files"}},
      {"mirelo in any case, in application or title, is never listed",
       "window",
       {window(1, std::string("Mirelo Recorder"), std::string("Main")),
        window(2, std::string("kavio"), std::string("MIRELO control pill")),
        window(3, std::string("mIrElO"), std::string("")), window(4, std::string("Mail"), std::string("Inbox"))},
       {"Mail \u2014 Inbox"}},
      {"mirelo is skipped under tab too",
       "tab",
       {window(1, std::string("Mirelo"), std::string("Google Chrome")),
        window(2, std::string("Firefox"), std::string("News"))},
       {"Firefox \u2014 News"}},
      {"minimised windows are skipped, an unreadable state is not minimised",
       "window",
       {window(1, std::string("A"), std::string("a"), true), window(2, std::string("B"), std::string("b"), false),
        window(3, std::string("C"), std::string("c"), fail("no state"))},
       {"B \u2014 b", "C \u2014 c"}},
      {"tab keeps only windows whose probe holds a browser word",
       "tab",
       {window(1, std::string("Terminal"), std::string("bash")),
        window(2, std::string("firefox"), std::string("Mozilla")),
        window(3, std::string("Microsoft Edge"), std::string("Bing")),
        window(4, std::string("Files"), std::string("Downloads")),
        window(5, std::string("Brave-browser"), std::string("")),
        window(6, std::string("Vivaldi"), std::string("Start")), window(7, std::string("Opera"), std::string("")),
        window(8, std::string("Safari"), std::string("")), window(9, std::string("Chromium"), std::string("x")),
        window(10, std::string("Dia"), std::string("Home"))},
       {"firefox \u2014 Mozilla", "Microsoft Edge \u2014 Bing", "Brave-browser", "Vivaldi \u2014 Start", "Opera",
        "Safari", "Chromium \u2014 x", "Dia \u2014 Home"}},
      {"short browser words match inside other words (the arc quirk)",
       "tab",
       {window(1, std::string("Files"), std::string("Search results")),
        window(2, std::string("Calendar"), std::string("March")),
        window(3, std::string("Notes"), std::string("Media player")),
        window(4, std::string("Notes"), std::string("Plain"))},
       {"Files \u2014 Search results", "Calendar \u2014 March", "Notes \u2014 Media player"}},
      {"the window kind lists non-browsers too",
       "window",
       {window(1, std::string("Terminal"), std::string("bash")), window(2, std::string("Firefox"), std::string(""))},
       {"Terminal \u2014 bash", "Firefox"}},
  };
  // Returns a reference to the static table, which stays valid for the whole test run.
  return cases;
}

// Each case gets a fresh facility, so windows and grab counts never carry over between cases.
// Every listed entry must report kind "window", even when the requested kind is "tab".
TEST(ListCaptureSources, WindowRules) {
  for (const WindowCase& c : windowCases()) {
    FakeFacility facility;
    facility.windows = c.windows;
    auto listed = listCaptureSources(facility, c.kind);
    ASSERT_TRUE(listed) << c.rule << ": " << listed.error();
    EXPECT_EQ(names(*listed), c.expectedNames) << c.rule;
    for (const auto& source : *listed) EXPECT_EQ(source.at("kind"), "window") << c.rule;
  }
}

TEST(ListCaptureSources, WindowIdsAndThumbnails) {
  FakeFacility facility;
  // 4026531841 is above 2^31, so the expected id text checks that the full unsigned 32-bit value
  // is printed.
  facility.windows = {window(4026531841u, std::string("Editor"), std::string("a")),
                      window(5, std::string("Player"), std::string("b"))};
  // A refused grab still lists the window, but with a null thumbnail.
  facility.windows[1].grabbable = false;
  auto listed = listCaptureSources(facility, "window");
  ASSERT_TRUE(listed) << listed.error();
  ASSERT_EQ(listed->size(), 2u);
  EXPECT_EQ((*listed)[0].at("id"), "window:4026531841");
  EXPECT_TRUE((*listed)[0].at("thumbnail").get<std::string>().starts_with("data:image/jpeg;base64,"));
  EXPECT_EQ((*listed)[1].at("id"), "window:5");
  EXPECT_TRUE((*listed)[1].at("thumbnail").is_null());
}

// The minimised window and the mirelo window come first but are skipped and do not count toward
// the limit. The 40 ordinary windows follow with ids 0 to 39, so the result must hold ids 0
// through 31 in that order.
TEST(ListCaptureSources, StopsAtThirtyTwoWindowsInTheFacilitysOrder) {
  FakeFacility facility;
  facility.windows.push_back(window(100, std::string("Minimised"), std::string("x"), true));
  facility.windows.push_back(window(101, std::string("Mirelo"), std::string("pill")));
  for (std::uint32_t i = 0; i < 40; ++i)
    facility.windows.push_back(window(i, std::string("App"), std::string("w") + std::to_string(i)));
  auto listed = listCaptureSources(facility, "window");
  ASSERT_TRUE(listed) << listed.error();
  ASSERT_EQ(listed->size(), 32u);
  EXPECT_EQ(listed->front().at("id"), "window:0");
  EXPECT_EQ(listed->back().at("id"), "window:31");
  // The fake counts every grab call, so exactly 32 shows that no picture was taken of the two
  // skipped windows or of any window past the limit.
  EXPECT_EQ(facility.grabs.load(), 32) << "no picture is taken of windows past the limit";
}

// The id splits at the first colon, so "tab:a:1" fails on the digits "a:1". An empty prefix is
// accepted. One leading '+' and leading zeros are allowed. Numbers run up to 4294967295. An id
// with no colon gives "invalidSourceId".
TEST(ParseSourceId, AcceptsAndRefuses) {
  struct Case {
    std::string_view id;
    // On success this holds the expected prefix; on failure it holds the expected error text.
    std::string prefixOrError;
    // Checked only when parsing succeeds.
    std::uint32_t number;
  };
  const Case cases[] = {
      {"display:+2", "display", 2},
      {"window:4294967295", "window", 4294967295u},
      {"window:007", "window", 7},
      {"tab:a:1", "invalid digit found in string", 0},
      {":5", "", 5},
      {"window:abc", "invalid digit found in string", 0},
      {"window:-1", "invalid digit found in string", 0},
      {"window: 1", "invalid digit found in string", 0},
      {"window:+", "invalid digit found in string", 0},
      {"window:++1", "invalid digit found in string", 0},
      {"window:", "cannot parse integer from empty string", 0},
      {"window:4294967296", "number too large to fit in target type", 0},
      {"window:99999999999999999999999", "number too large to fit in target type", 0},
      {"window", "invalidSourceId", 0},
      {"", "invalidSourceId", 0},
  };
  for (const Case& c : cases) {
    auto parsed = parseSourceId(c.id);
    if (parsed) {
      EXPECT_EQ(parsed->prefix, c.prefixOrError) << c.id;
      EXPECT_EQ(parsed->number, c.number) << c.id;
    } else {
      EXPECT_EQ(parsed.error(), c.prefixOrError) << c.id;
    }
  }
}

// Only the exact prefix "display" searches monitors, so "Display:1" is looked up as a window and
// fails with "windowNotFound". Window 8 exists but refuses its grab, and the facility's "grab
// refused" comes back unchanged.
TEST(CaptureSourceImage, FindsTheSourceByPrefixAndNumber) {
  FakeFacility facility;
  facility.monitors = {FakeMonitor{1}, FakeMonitor{2}};
  facility.windows = {window(2, std::string("A"), std::string("a")), window(8, std::string("B"), std::string("b"))};
  facility.windows[1].grabbable = false;
  struct Case {
    std::string_view id;
    std::optional<std::string> error;
  };
  const Case cases[] = {
      {"display:+2", std::nullopt},    {"display:8", "displayNotFound"},
      {"window:2", std::nullopt},      {"tab:2", std::nullopt},  // any prefix but "display" means a window
      {"Display:1", "windowNotFound"}, {"window:0", "windowNotFound"},
      {"window:8", "grab refused"},    {"window:abc", "invalid digit found in string"},
      {"nocolon", "invalidSourceId"},
  };
  for (const Case& c : cases) {
    auto image = captureSourceImage(facility, c.id);
    if (c.error) {
      ASSERT_FALSE(image) << c.id;
      EXPECT_EQ(image.error(), *c.error) << c.id;
    } else {
      ASSERT_TRUE(image) << c.id << ": " << image.error();
      // 64x40 is the size of the fake facility's shared picture.
      EXPECT_EQ(image->width, 64u);
      EXPECT_EQ(image->height, 40u);
    }
  }
  // With the listing broken, even an existing monitor fails with the listing's own error, which
  // shows the lookup goes through the id listing.
  facility.listingFailure = "listing broke";
  auto image = captureSourceImage(facility, "display:1");
  ASSERT_FALSE(image);
  EXPECT_EQ(image.error(), "listing broke");
}

}  // namespace
}  // namespace kavio::capture
