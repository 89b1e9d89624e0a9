/*
 * Builds the JSON lists of capture targets for the recorder page and resolves a "prefix:number" id
 * to that target's current picture. listCaptureSources picks the monitor or window listing by
 * kind, and each listed source carries a thumbnail from a fresh grab. Window listings skip
 * minimised windows, the recorder's own windows and nameless windows. For tabs they also skip
 * windows without a browser word, and they stop at kMaxListedWindows. captureSourceImage parses
 * the id, enumerates again, and grabs only when the number is still listed.
 */
#include "capture/capture_sources.h"

#include <algorithm>
#include <array>
#include <limits>

#include "capture/jpeg_scale.h"
#include "capture/text.h"

namespace kavio::capture {
namespace {

// Plain substring tests on the lower-cased "application title" probe. Short
// words such as "arc" and "dia" also match unrelated titles ("Search
// results"); the recorder page accepts that rather than miss a browser.
constexpr std::array<std::string_view, 13> kBrowserWords = {
    "google chrome", "chrome", "safari", "firefox", "microsoft edge", "msedge", "edge",
    "brave",         "arc",    "opera",  "vivaldi", "chromium",       "dia"};

// Our own windows (control pill, bubble, main) must never be offered as a
// target: recording them would record the recorder.
constexpr std::string_view kOwnAppWord = "mirelo";

// A failed grab or encoding gives a null thumbnail instead of failing the whole listing.
nlohmann::json sourceObject(std::string id, std::string name, std::string_view kind, const Result<ImageView>& picture) {
  nlohmann::json source = nlohmann::json::object();
  source["id"] = std::move(id);
  source["name"] = std::move(name);
  source["kind"] = kind;
  std::optional<std::string> thumbnail;
  if (picture) thumbnail = thumbnailDataUrl(*picture);
  source["thumbnail"] = thumbnail ? nlohmann::json(std::move(*thumbnail)) : nlohmann::json(nullptr);
  return source;
}

// Only a failed id listing fails the call. A monitor without a name is shown by its position
// counted from 1 (the second becomes "Display 2"), while its id keeps the facility's number.
Result<nlohmann::json> listMonitors(CaptureFacility& facility) {
  auto ids = facility.monitorIds();
  if (!ids) return std::move(ids).takeError();
  nlohmann::json sources = nlohmann::json::array();
  for (std::size_t i = 0; i < ids->size(); ++i) {
    const std::uint32_t id = (*ids)[i];
    auto name = facility.monitorName(id);
    std::string shown = name ? std::move(*name) : "Display " + std::to_string(i + 1);
    sources.push_back(
        sourceObject("display:" + std::to_string(id), std::move(shown), "display", facility.grabMonitor(id)));
  }
  return sources;
}

// When both parts are blank this returns the blank application name, and the caller then drops the
// window.
std::string windowName(const std::string& title, const std::string& application) {
  if (trimWhiteSpace(title).empty()) return application;
  if (trimWhiteSpace(application).empty()) return title;
  return application + " \u2014 " + title;
}

Result<nlohmann::json> listWindows(CaptureFacility& facility, bool browsersOnly) {
  auto ids = facility.windowIds();
  if (!ids) return std::move(ids).takeError();
  nlohmann::json sources = nlohmann::json::array();
  for (const std::uint32_t id : *ids) {
    // A failed minimised query counts as not minimised, and failed title or application reads
    // become empty strings, so one misbehaving window does not fail the listing.
    auto minimised = facility.windowMinimised(id);
    if (minimised && *minimised) continue;
    auto titleRead = facility.windowTitle(id);
    auto applicationRead = facility.windowApplicationName(id);
    const std::string title = titleRead ? std::move(*titleRead) : std::string();
    const std::string application = applicationRead ? std::move(*applicationRead) : std::string();
    // The lower-cased probe joins application and title, so both the own-app test and the browser
    // test can match either part regardless of ASCII case.
    const std::string probe = asciiLower(application + " " + title);
    if (probe.find(kOwnAppWord) != std::string::npos) continue;
    if (browsersOnly && std::none_of(kBrowserWords.begin(), kBrowserWords.end(),
                                     [&](std::string_view word) { return probe.find(word) != std::string::npos; }))
      continue;
    std::string name = windowName(title, application);
    if (trimWhiteSpace(name).empty()) continue;
    sources.push_back(sourceObject("window:" + std::to_string(id), std::move(name), "window", facility.grabWindow(id)));
    // The limit counts listed sources, not windows examined, so skipped windows do not use it up.
    if (sources.size() == kMaxListedWindows) break;
  }
  return sources;
}

}  // namespace

Result<nlohmann::json> listCaptureSources(CaptureFacility& facility, std::string_view kind) {
  if (kind == "screen") return listMonitors(facility);
  if (kind == "window") return listWindows(facility, false);
  if (kind == "tab") return listWindows(facility, true);
  return fail("unknownCaptureKind");
}

// Only the first colon splits the id, and the prefix is not checked here. Leading zeros are
// accepted ("display:007" gives 7). Overflow is tested after each digit, before the next multiply
// could exceed 64 bits, so "window:4294967296" fails on its last digit.
Result<SourceId> parseSourceId(std::string_view sourceId) {
  const std::size_t colon = sourceId.find(':');
  if (colon == std::string_view::npos) return fail("invalidSourceId");
  std::string_view digits = sourceId.substr(colon + 1);
  if (digits.empty()) return fail("cannot parse integer from empty string");
  if (digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty()) return fail("invalid digit found in string");
  std::uint64_t number = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return fail("invalid digit found in string");
    number = number * 10 + static_cast<std::uint64_t>(c - '0');
    if (number > std::numeric_limits<std::uint32_t>::max()) return fail("number too large to fit in target type");
  }
  return SourceId{std::string(sourceId.substr(0, colon)), static_cast<std::uint32_t>(number)};
}

// Any prefix other than "display" is looked up among windows, so "tab:5" searches the window ids.
// An id that is no longer listed fails with displayNotFound or windowNotFound without a grab.
Result<ImageView> captureSourceImage(CaptureFacility& facility, std::string_view sourceId) {
  auto parsed = parseSourceId(sourceId);
  if (!parsed) return std::move(parsed).takeError();
  const bool monitor = parsed->prefix == "display";
  auto ids = monitor ? facility.monitorIds() : facility.windowIds();
  if (!ids) return std::move(ids).takeError();
  if (std::find(ids->begin(), ids->end(), parsed->number) == ids->end())
    return fail(monitor ? "displayNotFound" : "windowNotFound");
  return monitor ? facility.grabMonitor(parsed->number) : facility.grabWindow(parsed->number);
}

}  // namespace kavio::capture
