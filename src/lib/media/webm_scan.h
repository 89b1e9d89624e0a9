#pragma once
// Reads the structure of a WebM file without its frame data: where its
// header, track list and clusters lie, which blocks are keyframes and when
// the last frame ends. This is what the rewriter needs to give a live WebM
// (a browser's MediaRecorder output: unknown sizes, no duration, no cues) a
// duration and cues while copying every frame byte for byte.
//
// Parsing is libwebm's streaming parser, which accepts the unknown-size
// segments and clusters of live files. A file cut short (a recording whose
// writer died) scans up to its last whole block, as long as what is cut off
// looks like one unfinished element at the end; anything else malformed is
// refused, so the caller keeps the bytes untouched. That includes a damaged
// size field: it too makes an element seem to run past the end of the file,
// but then the part cut off is larger than any block, or holds clusters or
// whole blocks one after the other.
#include <cstdint>
#include <vector>

#include "lib/core/result.h"
#include "lib/store/posix_file.h"

namespace kavio::media {

struct ByteRange {
  std::uint64_t begin = 0;
  std::uint64_t end = 0;

  std::uint64_t size() const { return end - begin; }
};

struct ScannedCluster {
  // The cluster's children (Timecode, blocks) up to its last whole block:
  // copied verbatim, so block offsets inside it stay valid.
  ByteRange body;
};

// A block a player can start decoding at: where a cue should point.
struct SeekPoint {
  std::uint64_t time = 0;   // in timecode ticks (the segment's TimecodeScale)
  std::uint64_t track = 0;  // track number
  std::size_t cluster = 0;  // index into WebmLayout::clusters
  std::uint64_t offset_in_cluster = 0;  // from the start of the cluster's body
};

struct WebmLayout {
  ByteRange ebml_header;                 // the whole EBML header element
  std::vector<ByteRange> info_children;  // Info's children except Duration, Void and CRC-32
  ByteRange tracks;                      // the whole Tracks element
  std::vector<ByteRange> tags;           // whole Tags elements
  std::vector<ScannedCluster> clusters;  // only clusters holding at least one whole block
  std::vector<SeekPoint> seek_points;    // video keyframes, or each cluster's first keyframe without video
  std::uint64_t timecode_scale = 1'000'000;  // nanoseconds per tick
  std::uint64_t end_time = 0;                // ticks: when the last frame ends
  std::vector<std::uint64_t> track_numbers;  // as the track list declares them
  std::uint64_t block_count = 0;             // whole blocks (SimpleBlocks and BlockGroups)
  std::uint64_t largest_block = 0;           // bytes of the largest whole block element
  bool cut_short = false;                    // the file ended inside an element
};

// Scans the first `length` bytes of `file` (read with pread; the offset of
// the descriptor is not used).
Result<WebmLayout> scanWebm(const store::FileDescriptor& file, std::uint64_t length);

// The bytes of `range`; fails when the file ends before it does.
Result<std::vector<std::uint8_t>> readRange(const store::FileDescriptor& file, ByteRange range);

}  // namespace kavio::media
