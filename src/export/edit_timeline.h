#pragma once
// The edit's clock: the kept segments played one after another in list
// order, at the edit's speed. Each segment owns [start, end) of the source,
// so the instant a segment ends belongs to the next one: no picture of a
// removed part, and none shown twice, at a cut.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "export/export_request.h"
#include "lib/store/recording_entry.h"

namespace kavio::exporter {

class EditTimeline {
 public:
  EditTimeline(std::vector<Segment> segments, double speed);

  // The summed segment lengths, in source seconds.
  double editedSeconds() const { return edited_seconds_; }
  // How long the output plays: the edited length divided by the speed.
  double outputSeconds() const { return edited_seconds_ / speed_; }
  double speed() const { return speed_; }
  const std::vector<Segment>& segments() const { return segments_; }

  // The number of pictures or samples the output has at `rate` per second.
  std::int64_t countAt(int rate) const;

  struct Moment {
    std::size_t segment = 0;
    double source_seconds = 0;
  };
  // Which segment plays at `output_seconds` into the output, and at what
  // source time. Past the end: the last segment's end.
  Moment at(double output_seconds) const;

  // Where source time `t` plays in the output: in the first segment (list
  // order) that holds it; none when that part was cut.
  std::optional<double> outputSecondsOf(double source_seconds) const;

 private:
  std::vector<Segment> segments_;
  double speed_;
  double edited_seconds_ = 0;
};

// H:MM:SS from an hour on (hours unpadded), MM:SS below; whole seconds, rounded down.
std::string formatClock(double seconds);

// The chapters as the exported file has them: each at its place in the
// output, ordered by it; a chapter in a cut part is left out.
std::vector<store::ChapterEntry> chaptersThroughEdit(const std::vector<Chapter>& chapters, const EditTimeline& timeline);

}  // namespace kavio::exporter
