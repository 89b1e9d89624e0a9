#pragma once
// The elements the rewriter writes anew around the copied clusters. Positions
// are written in fixed width, so an element's size is known before the
// positions are: build once with zeros to lay the file out, then again with
// the real positions.
#include <cstdint>
#include <span>
#include <vector>

#include "lib/media/ebml_writer.h"
#include "lib/media/webm_finalize.h"
#include "lib/media/webm_scan.h"

namespace kavio::media {

// `children` are the original Info children, Duration left out.
EbmlBuffer buildInfo(std::span<const std::uint8_t> children, double durationTicks);

// One edition with a chapter per mark; each ends where the next begins, the
// last at `endNs`. Chapter times are in nanoseconds whatever the TimecodeScale.
EbmlBuffer buildChapters(std::span<const ChapterMark> marks, std::uint64_t endNs);

// `clusterPositions[i]`: cluster i's offset from the start of the segment body.
EbmlBuffer buildCues(std::span<const SeekPoint> points, std::span<const std::uint64_t> clusterPositions);

struct SeekEntry {
  webm::Id id;
  std::uint64_t position = 0;  // from the start of the segment body
};

EbmlBuffer buildSeekHead(std::span<const SeekEntry> entries);

}  // namespace kavio::media
