/*
 * Maps output time to source time across the kept segments, and back again, and uses that mapping
 * to place chapters. Output seconds times the speed give edited seconds, which at() spends segment
 * by segment. outputSecondsOf adds up the lengths of the segments before the one holding the
 * source time and divides by the speed.
 */
#include "export/edit_timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kavio::exporter {
namespace {

// Output times are computed as frame number / rate; a boundary reached up to
// this much early (rounding) already counts as reached.
constexpr double kBoundarySlack = 1e-9;

}  // namespace

EditTimeline::EditTimeline(std::vector<Segment> segments, double speed) : segments_(std::move(segments)), speed_(speed) {
  for (const Segment& segment : segments_) edited_seconds_ += segment.end - segment.start;
}

// An edit of 10 s at speed 2 plays for 5 s, which is 150 frames at 30 fps.
std::int64_t EditTimeline::countAt(int rate) const { return std::llround(outputSeconds() * rate); }

EditTimeline::Moment EditTimeline::at(double output_seconds) const {
  double remaining = std::max(0.0, output_seconds * speed_);
  for (std::size_t index = 0; index < segments_.size(); ++index) {
    const Segment& segment = segments_[index];
    const double length = segment.end - segment.start;
    // For segments [0,2) and [5,8) at speed 1, output time 2.0 is not below 2 − slack. It
    // therefore moves on and lands on {1, 5.0}, the next segment's start.
    if (remaining < length - kBoundarySlack) return {index, segment.start + remaining};
    remaining -= length;
  }
  // With no segments the result is the default Moment, segment 0 at time 0.
  if (segments_.empty()) return {};
  return {segments_.size() - 1, segments_.back().end};
}

std::optional<double> EditTimeline::outputSecondsOf(double source_seconds) const {
  double before = 0;
  for (const Segment& segment : segments_) {
    // When segments overlap, the first one in list order decides the output time.
    if (segment.start <= source_seconds && source_seconds < segment.end) {
      return (before + source_seconds - segment.start) / speed_;
    }
    before += segment.end - segment.start;
  }
  return std::nullopt;
}

std::string formatClock(double seconds) {
  // Negative input counts as 0. 3725.9 gives 1:02:05 and 59.9 gives 00:59.
  const auto whole = static_cast<long long>(std::floor(std::max(0.0, seconds)));
  const long long hours = whole / 3600, minutes = whole % 3600 / 60, rest = whole % 60;
  char text[32];
  if (hours > 0) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", hours, minutes, rest);
  } else {
    std::snprintf(text, sizeof text, "%02lld:%02lld", minutes, rest);
  }
  return text;
}

std::vector<store::ChapterEntry> chaptersThroughEdit(const std::vector<Chapter>& chapters,
                                                     const EditTimeline& timeline) {
  std::vector<std::pair<double, const Chapter*>> placed;
  for (const Chapter& chapter : chapters) {
    if (auto at = timeline.outputSecondsOf(chapter.time)) placed.emplace_back(*at, &chapter);
  }
  // The stable sort keeps chapters that share an output time in their input order.
  std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<store::ChapterEntry> entries;
  for (const auto& [seconds, chapter] : placed) {
    // The millisecond time is rounded, so 12.3456 s becomes 12346.
    entries.push_back({chapter->id, chapter->label, static_cast<std::uint64_t>(std::llround(seconds * 1000)),
                       formatClock(seconds)});
  }
  return entries;
}

}  // namespace kavio::exporter
