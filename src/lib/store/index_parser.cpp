/*
 * Parses the recordings index text into RecordingEntry records with nlohmann's SAX parser, so that
 * shape errors can also name a position. parseIndex first refuses invalid UTF-8, then feeds the
 * text through TrackingIterator, which keeps a byte count that IndexBuilder reads by reference
 * whenever it reports a problem. IndexBuilder keeps a stack of levels and the index of the last
 * known key, and from these decides where each event's value belongs. It stores strings and
 * chapter times, skips the values of unknown keys whole, and checks that each entry and chapter
 * has every field exactly once.
 */
#include "lib/store/index_parser.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "lib/store/utf8.h"

namespace kavio::store {
namespace {

using Json = nlohmann::json;

// Hands the text to the JSON parser byte by byte and remembers how far the
// parser has read. nlohmann's parser reports positions only for syntax
// errors; this lets shape errors (a missing key, a wrong type) name a line
// and column as well.
class TrackingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TrackingIterator(const char* at, std::size_t* consumed, const char* start)
      : at_(at), consumed_(consumed), start_(start) {}

  reference operator*() const { return *at_; }
  TrackingIterator& operator++() {
    ++at_;
    *consumed_ = static_cast<std::size_t>(at_ - start_);
    return *this;
  }
  TrackingIterator operator++(int) {
    TrackingIterator before = *this;
    ++*this;
    return before;
  }
  // Only the position is compared. The end iterator built in parseIndex shares the start and the
  // counter, so equality means the text is used up.
  bool operator==(const TrackingIterator& other) const { return at_ == other.at_; }

 private:
  const char* at_;
  std::size_t* consumed_;
  const char* start_;
};

// "line L column C" of the byte at `offset`, both counted from 1, columns in bytes.
std::string lineAndColumn(std::string_view text, std::size_t offset) {
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t index = 0; index < offset && index < text.size(); ++index) {
    if (text[index] == '\n') {
      ++line;
      lineStart = index + 1;
    }
  }
  return "line " + std::to_string(line) + " column " + std::to_string(offset - lineStart + 1);
}

constexpr std::array<std::string_view, 8> kEntryKeys = {"id",       "name",    "file_name", "file_path",
                                                        "duration", "size_mb", "date",      "chapters"};
constexpr std::array<std::string_view, 4> kChapterKeys = {"id", "label", "time", "timestamp"};
// Positions in the key arrays above: 7 is "chapters" in kEntryKeys and 2 is "time" in
// kChapterKeys. The same positions are the bits of the seen-key masks.
constexpr int kChaptersKey = 7;
constexpr int kTimeKey = 2;
constexpr int kUnknownKey = -1;

std::string* entryText(RecordingEntry& entry, int key) {
  std::array<std::string*, 7> fields = {&entry.id,       &entry.name,    &entry.file_name, &entry.file_path,
                                        &entry.duration, &entry.size_mb, &entry.date};
  // The seven text fields follow kEntryKeys' order. Key 7 (chapters) has no field here; scalar
  // refuses kChaptersKey before it calls this.
  return fields.at(static_cast<std::size_t>(key));
}

std::string* chapterText(ChapterEntry& chapter, int key) {
  // time is not text, so its place holds null; scalar handles kTimeKey before it calls this.
  std::array<std::string*, 4> fields = {&chapter.id, &chapter.label, nullptr, &chapter.timestamp};
  return fields.at(static_cast<std::size_t>(key));
}

// Builds the entries from the parser's events, keeping track of where in the
// index's shape the next value belongs.
class IndexBuilder final : public nlohmann::json_sax<Json> {
 public:
  IndexBuilder(std::string_view text, const std::size_t& consumed) : text_(text), consumed_(consumed) {}

  std::vector<RecordingEntry> entries;
  std::string error;

  bool null() override { return scalar("null", nullptr, nullptr); }
  bool boolean(bool value) override { return scalar(value ? "true" : "false", nullptr, nullptr); }
  bool number_integer(number_integer_t value) override {
    return scalar("the integer " + std::to_string(value), nullptr, nullptr);
  }
  bool number_unsigned(number_unsigned_t value) override {
    // Only this handler passes a number on, so only a non-negative integer can become a chapter's
    // time. A negative one arrives through number_integer and is refused.
    return scalar("the integer " + std::to_string(value), nullptr, &value);
  }
  bool number_float(number_float_t, const string_t& text) override {
    return scalar("the number " + text, nullptr, nullptr);
  }
  bool string(string_t& value) override { return scalar("a string", &value, nullptr); }
  bool binary(binary_t&) override { return scalar("binary data", nullptr, nullptr); }

  bool start_object(std::size_t) override {
    switch (slot()) {
      // The object is the value of an unknown key. It is pushed as Skipped, so everything inside
      // it is ignored until its end_object pops it.
      case Slot::Ignored: levels_.push_back(Level::Skipped); return true;
      case Slot::EntryInList:
        levels_.push_back(Level::Entry);
        // Each object in the list starts a fresh entry and clears the key mask, so duplicate and
        // missing fields are checked per entry.
        entries.emplace_back();
        entryKeysSeen_ = 0;
        return true;
      case Slot::ChapterInList:
        levels_.push_back(Level::Chapter);
        // The chapter goes to the entry being built, which is always the last one in entries.
        entries.back().chapters.emplace_back();
        chapterKeysSeen_ = 0;
        return true;
      default: return wrongType("an object");
    }
  }

  bool start_array(std::size_t) override {
    switch (slot()) {
      case Slot::Ignored: levels_.push_back(Level::Skipped); return true;
      case Slot::TopLevel: levels_.push_back(Level::EntryList); return true;
      case Slot::EntryKey:
        // Among entry keys only chapters takes an array. Chapter keys never take one and fall
        // through to the default case.
        if (pendingKey_ != kChaptersKey) return wrongType("an array");
        levels_.push_back(Level::ChapterList);
        return true;
      default: return wrongType("an array");
    }
  }

  bool key(string_t& name) override {
    // Keys inside a skipped value are not looked up, so they are never taken for index fields and
    // never count as duplicates.
    if (levels_.back() == Level::Skipped) return true;
    const bool inEntry = levels_.back() == Level::Entry;
    unsigned& seen = inEntry ? entryKeysSeen_ : chapterKeysSeen_;
    pendingKey_ = inEntry ? keyIndex(kEntryKeys, name) : keyIndex(kChapterKeys, name);
    // Unknown keys are allowed and not tracked. A pendingKey_ of kUnknownKey sends their value to
    // Slot::Ignored.
    if (pendingKey_ == kUnknownKey) return true;
    const unsigned bit = 1u << pendingKey_;
    // For example, a second "name" in one entry finds bit 1u << 1 already set and stops the parse
    // here.
    if (seen & bit) return failHere("duplicate field `" + name + "`");
    seen |= bit;
    return true;
  }

  bool end_object() override {
    const Level closed = levels_.back();
    levels_.pop_back();
    // Checked at the closing brace, so an entry that lacks a field is reported at its end.
    if (closed == Level::Entry) return allKeysSeen(kEntryKeys, entryKeysSeen_);
    if (closed == Level::Chapter) return allKeysSeen(kChapterKeys, chapterKeysSeen_);
    return true;
  }

  bool end_array() override {
    // Nothing is checked when an entry list, chapter list or skipped array closes.
    levels_.pop_back();
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& problem) override {
    // Drop the library's "[json.exception.parse_error.101] " tag. Syntax
    // errors already name their line and column; the others (a number too
    // large for a double) get them added.
    std::string_view text = problem.what();
    if (text.starts_with('[')) text.remove_prefix(std::min(text.size(), text.find("] ") + 2));
    error = std::string(text);
    // Syntax errors are parse_error and already carry a position. Others, such as a number too
    // large for a double, get the byte just before the parser's position.
    if (dynamic_cast<const nlohmann::detail::parse_error*>(&problem) == nullptr) {
      error += " at " + lineAndColumn(text_, position == 0 ? 0 : position - 1);
    }
    return false;
  }

 private:
  enum class Level { EntryList, Entry, ChapterList, Chapter, Skipped };
  enum class Slot { TopLevel, EntryInList, EntryKey, ChapterInList, ChapterKey, Ignored };

  template <std::size_t N>
  static int keyIndex(const std::array<std::string_view, N>& keys, std::string_view name) {
    for (std::size_t index = 0; index < N; ++index) {
      if (keys[index] == name) return static_cast<int>(index);
    }
    return kUnknownKey;
  }

  // Where the value the parser has just read belongs.
  Slot slot() const {
    if (levels_.empty()) return Slot::TopLevel;
    switch (levels_.back()) {
      case Level::EntryList: return Slot::EntryInList;
      case Level::ChapterList: return Slot::ChapterInList;
      // After a known key its value belongs to that field; after an unknown key it is ignored. The
      // next key() overwrites pendingKey_.
      case Level::Entry: return pendingKey_ == kUnknownKey ? Slot::Ignored : Slot::EntryKey;
      case Level::Chapter: return pendingKey_ == kUnknownKey ? Slot::Ignored : Slot::ChapterKey;
      case Level::Skipped: return Slot::Ignored;
    }
    return Slot::Ignored;
  }

  // Stores a string or a chapter's `time`; anything else is in the wrong place.
  bool scalar(const std::string& found, string_t* text, const number_unsigned_t* number) {
    switch (slot()) {
      case Slot::Ignored: return true;
      case Slot::EntryKey:
        // Entry fields other than chapters take only strings, and text is null for every
        // non-string event.
        if (text == nullptr || pendingKey_ == kChaptersKey) return wrongType(found);
        *entryText(entries.back(), pendingKey_) = std::move(*text);
        return true;
      case Slot::ChapterKey: {
        ChapterEntry& chapter = entries.back().chapters.back();
        if (pendingKey_ == kTimeKey) {
          if (number == nullptr) return wrongType(found);
          // For example, "time": 42 arrives through number_unsigned and is stored as 42, while
          // "time": 4.2 arrives through number_float with no number and fails.
          chapter.time = *number;
          return true;
        }
        if (text == nullptr) return wrongType(found);
        *chapterText(chapter, pendingKey_) = std::move(*text);
        return true;
      }
      // A scalar at the top level, or directly in the entry or chapter list, is in the wrong
      // place, for example a string where a recording should be.
      default: return wrongType(found);
    }
  }

  // For example, "name": 5 reaches here as EntryKey and gives the message "invalid type: `name`
  // must be a string, found the integer 5".
  std::string expectation() const {
    switch (slot()) {
      case Slot::TopLevel: return "the index must be an array of recordings";
      case Slot::EntryInList: return "each recording must be an object";
      case Slot::ChapterInList: return "each chapter must be an object";
      case Slot::EntryKey:
        if (pendingKey_ == kChaptersKey) return "`chapters` must be an array";
        return "`" + std::string(kEntryKeys[static_cast<std::size_t>(pendingKey_)]) + "` must be a string";
      case Slot::ChapterKey:
        if (pendingKey_ == kTimeKey) return "`time` must be a non-negative integer";
        return "`" + std::string(kChapterKeys[static_cast<std::size_t>(pendingKey_)]) + "` must be a string";
      case Slot::Ignored: break;
    }
    return "unexpected value";
  }

  bool wrongType(const std::string& found) { return failHere("invalid type: " + expectation() + ", found " + found); }

  template <std::size_t N>
  bool allKeysSeen(const std::array<std::string_view, N>& keys, unsigned seen) {
    for (std::size_t index = 0; index < N; ++index) {
      // Fields are checked in key order, so only the first missing one is named.
      if (!(seen & (1u << index))) return failHere("missing field `" + std::string(keys[index]) + "`");
    }
    return true;
  }

  // The parser has just read the token the problem is about; point at its last byte.
  bool failHere(const std::string& problem) {
    // consumed_ counts the bytes read so far, so one less is the offset of the token's last byte.
    error = problem + " at " + lineAndColumn(text_, consumed_ == 0 ? 0 : consumed_ - 1);
    return false;
  }

  std::string_view text_;
  // A reference to parseIndex's counter, which TrackingIterator advances as the parser reads.
  const std::size_t& consumed_;
  std::vector<Level> levels_;
  // Position in kEntryKeys or kChapterKeys of the latest key, or kUnknownKey; it also picks the
  // bit in the matching seen mask.
  int pendingKey_ = kUnknownKey;
  unsigned entryKeysSeen_ = 0;
  unsigned chapterKeysSeen_ = 0;
};

}  // namespace

Result<std::vector<RecordingEntry>> parseIndex(std::string_view text) {
  // Checked before parsing, so a bad byte is reported with its own message and position.
  if (auto invalid = firstInvalidUtf8(text)) {
    return fail("the index is not valid UTF-8 text: invalid byte at " + lineAndColumn(text, *invalid));
  }
  std::size_t consumed = 0;
  IndexBuilder builder(text, consumed);
  const char* start = text.data();
  // Both iterators share the start and the counter, so every offset counts from the text's first
  // byte.
  const bool parsed = Json::sax_parse(TrackingIterator(start, &consumed, start),
                                      TrackingIterator(start + text.size(), &consumed, start), &builder);
  // Every handler that stops the parse sets error first.
  if (!parsed) return fail(builder.error);
  return std::move(builder.entries);
}

}  // namespace kavio::store
