#include "lib/media/webm_scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include <unistd.h>

#include <webm/callback.h>
#include <webm/reader.h>
#include <webm/status.h>
#include <webm/webm_parser.h>

namespace kavio::media {
namespace {

// Matroska's CRC-32 element (webm::Id has no name for it). It checks its
// parent's body, so it must go when that body changes.
constexpr auto kCrc32 = static_cast<webm::Id>(0xBF);

// Reads through a small window: the scan needs only element headers and skips
// every frame, so reading ahead more would read the whole file for nothing.
// Never reads or skips past `length`, so a frame cut off by the end of the
// file is reported as such instead of being skipped over as if it were there.
class WindowReader : public webm::Reader {
 public:
  WindowReader(const store::FileDescriptor& file, std::uint64_t length) : file_(file), length_(length) {}

  webm::Status Read(std::size_t wanted, std::uint8_t* buffer, std::uint64_t* count) override {
    *count = 0;
    if (position_ >= windowBegin_ + windowLength_ || position_ < windowBegin_) {
      if (webm::Status filled = fill(); !filled.completed_ok()) return filled;
    }
    const std::uint64_t available = windowBegin_ + windowLength_ - position_;
    const std::size_t taken = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, available));
    std::copy_n(window_.begin() + static_cast<std::ptrdiff_t>(position_ - windowBegin_), taken, buffer);
    position_ += taken;
    *count = taken;
    return webm::Status(taken == wanted ? webm::Status::kOkCompleted : webm::Status::kOkPartial);
  }

  webm::Status Skip(std::uint64_t wanted, std::uint64_t* count) override {
    const std::uint64_t skipped = std::min(wanted, length_ - position_);
    *count = skipped;
    position_ += skipped;
    if (skipped == 0) return webm::Status(webm::Status::kEndOfFile);
    return webm::Status(skipped == wanted ? webm::Status::kOkCompleted : webm::Status::kOkPartial);
  }

  std::uint64_t Position() const override { return position_; }

  // Why reading stopped, when the file system (not the data) was the reason.
  const std::optional<std::string>& readError() const { return readError_; }

 private:
  webm::Status fill() {
    windowBegin_ = position_;
    windowLength_ = 0;
    if (position_ >= length_) return webm::Status(webm::Status::kEndOfFile);
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(window_.size(), length_ - position_));
    for (;;) {
      const ssize_t got = ::pread(file_.get(), window_.data(), wanted, static_cast<off_t>(position_));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) readError_ = store::systemErrorText(errno);
      if (got <= 0) return webm::Status(webm::Status::kEndOfFile);
      windowLength_ = static_cast<std::uint64_t>(got);
      return webm::Status(webm::Status::kOkCompleted);
    }
  }

  const store::FileDescriptor& file_;
  std::uint64_t length_;
  std::uint64_t position_ = 0;
  std::array<std::uint8_t, 4096> window_{};
  std::uint64_t windowBegin_ = 0;
  std::uint64_t windowLength_ = 0;
  std::optional<std::string> readError_;
};

std::uint64_t endOf(const webm::ElementMetadata& element) {
  return element.position + element.header_size + element.size;
}

bool hasKnownSize(const webm::ElementMetadata& element) { return element.size != webm::kUnknownElementSize; }

struct TrackTimes {
  std::int64_t last = 0;  // the track's latest block so far
  std::optional<std::int64_t> previous;
  std::optional<std::uint64_t> last_duration;  // a BlockGroup's BlockDuration, in ticks
};

struct TrackInfo {
  bool video = false;
  std::optional<std::uint64_t> default_duration_ns;
};

class LayoutCollector : public webm::Callback {
 public:
  WebmLayout layout;
  std::optional<std::string> refusal;  // why the structure cannot be rewritten

  webm::Status OnElementBegin(const webm::ElementMetadata& element, webm::Action* action) override {
    *action = webm::Action::kRead;
    switch (element.id) {
      case webm::Id::kEbml:
        // The header opens the file. One anywhere else is a second file run
        // on, or damage (the parser also finds it inside a cluster, after
        // skipping whatever stood at the start): not ours to guess.
        if (element.position != 0) return refuse("the file does not begin with its only EBML header");
        layout.ebml_header = {element.position, endOf(element)};
        return ok();
      case webm::Id::kSegment:
        if (++segments_ > 1) return refuse("the file holds more than one segment");
        return ok();
      case webm::Id::kInfo:
        if (!hasKnownSize(element)) return refuse("the segment info has no size");
        if (infoEnd_ != 0) return refuse("the file holds more than one segment info");
        nextInfoChild_ = element.position + element.header_size;
        infoEnd_ = endOf(element);
        return ok();
      case webm::Id::kTracks:
        if (!hasKnownSize(element)) return refuse("the track list has no size");
        if (layout.tracks.size() != 0) return refuse("the file holds more than one track list");
        layout.tracks = {element.position, endOf(element)};
        return ok();
      case webm::Id::kTags:
        if (!hasKnownSize(element)) return refuse("the tags have no size");
        layout.tags.push_back({element.position, endOf(element)});
        *action = webm::Action::kSkip;
        return ok();
      // Rewritten from scratch, so not worth parsing.
      case webm::Id::kSeekHead:
      case webm::Id::kCues:
      case webm::Id::kChapters:
        *action = webm::Action::kSkip;
        return ok();
      case webm::Id::kCluster:
        beginCluster(element);
        return ok();
      default:
        noteChild(element);
        return ok();
    }
  }

  webm::Status OnEbml(const webm::ElementMetadata&, const webm::Ebml& ebml) override {
    const std::string& docType = ebml.doc_type.value();
    if (docType != "webm" && docType != "matroska") return refuse("the document type is " + docType + ", not WebM");
    return ok();
  }

  webm::Status OnInfo(const webm::ElementMetadata&, const webm::Info& info) override {
    layout.timecode_scale = info.timecode_scale.value();
    if (layout.timecode_scale == 0) return refuse("the timecode scale is 0");
    return ok();
  }

  webm::Status OnTrackEntry(const webm::ElementMetadata&, const webm::TrackEntry& entry) override {
    TrackInfo& track = tracks_[entry.track_number.value()];
    layout.track_numbers.push_back(entry.track_number.value());
    track.video = entry.track_type.value() == webm::TrackType::kVideo;
    if (entry.default_duration.is_present()) track.default_duration_ns = entry.default_duration.value();
    return ok();
  }

  webm::Status OnClusterBegin(const webm::ElementMetadata&, const webm::Cluster& cluster,
                              webm::Action* action) override {
    *action = webm::Action::kRead;
    if (!cluster.timecode.is_present()) return refuse("a cluster has no timecode");
    clusterTime_ = static_cast<std::int64_t>(cluster.timecode.value());
    return ok();
  }

  webm::Status OnSimpleBlockBegin(const webm::ElementMetadata&, const webm::SimpleBlock&,
                                  webm::Action* action) override {
    *action = webm::Action::kRead;
    return ok();
  }

  webm::Status OnSimpleBlockEnd(const webm::ElementMetadata& element, const webm::SimpleBlock& block) override {
    commitBlock(element, block, block.is_key_frame, std::nullopt);
    return ok();
  }

  webm::Status OnBlockGroupEnd(const webm::ElementMetadata& element, const webm::BlockGroup& group) override {
    if (!group.block.is_present()) return ok();
    std::optional<std::uint64_t> duration;
    if (group.duration.is_present()) duration = group.duration.value();
    commitBlock(element, group.block.value(), group.references.empty(), duration);
    return ok();
  }

  webm::Status OnClusterEnd(const webm::ElementMetadata&, const webm::Cluster&) override {
    if (inCluster_) currentCluster().body.end = nextClusterChild_;
    return ok();
  }

  // Called once the parser has stopped: drops a trailing cluster without a
  // whole block and works out when the last frame ends.
  void finish() {
    if (inCluster_ && !clusterHasBlock_) layout.clusters.pop_back();
    std::int64_t end = 0;
    for (const auto& [number, times] : trackTimes_) {
      std::int64_t frame = 0;
      const TrackInfo& track = tracks_[number];
      if (times.last_duration) {
        frame = static_cast<std::int64_t>(*times.last_duration);
      } else if (track.default_duration_ns) {
        frame = static_cast<std::int64_t>(*track.default_duration_ns / layout.timecode_scale);
      } else if (times.previous) {
        // A live file gives no frame durations: assume the last frame lasts
        // as long as the gap before it.
        frame = times.last - *times.previous;
      }
      end = std::max(end, times.last + std::max<std::int64_t>(frame, 0));
    }
    layout.end_time = static_cast<std::uint64_t>(end);
    if (!anyVideo() || layout.seek_points.empty()) layout.seek_points = std::move(clusterStarts_);
  }

 private:
  static webm::Status ok() { return webm::Status(webm::Status::kOkCompleted); }

  webm::Status refuse(std::string why) {
    refusal = std::move(why);
    return webm::Status(webm::Status::kInvalidElementValue);
  }

  ScannedCluster& currentCluster() { return layout.clusters.back(); }

  bool anyVideo() const {
    return std::any_of(tracks_.begin(), tracks_.end(), [](const auto& entry) { return entry.second.video; });
  }

  void beginCluster(const webm::ElementMetadata& element) {
    if (inCluster_ && !clusterHasBlock_) layout.clusters.pop_back();
    const std::uint64_t bodyBegin = element.position + element.header_size;
    layout.clusters.push_back({{bodyBegin, bodyBegin}});
    inCluster_ = true;
    clusterHasBlock_ = false;
    nextClusterChild_ = bodyBegin;
    clusterTime_ = 0;
  }

  // Direct children follow one another without gaps, so an element that
  // starts where the previous child ended is the next child, and everything
  // before it has been read whole.
  void noteChild(const webm::ElementMetadata& element) {
    if (element.position == nextInfoChild_ && nextInfoChild_ < infoEnd_) {
      nextInfoChild_ = endOf(element);
      if (element.id != webm::Id::kDuration && element.id != webm::Id::kVoid && element.id != kCrc32) {
        layout.info_children.push_back({element.position, endOf(element)});
      }
    }
    if (inCluster_ && element.position == nextClusterChild_) nextClusterChild_ = endOf(element);
  }

  void commitBlock(const webm::ElementMetadata& element, const webm::Block& block, bool keyFrame,
                   std::optional<std::uint64_t> duration) {
    ScannedCluster& cluster = currentCluster();
    cluster.body.end = endOf(element);
    clusterHasBlock_ = true;
    ++layout.block_count;
    layout.largest_block = std::max(layout.largest_block, element.header_size + element.size);
    const std::int64_t time = clusterTime_ + block.timecode;
    auto [found, first] = trackTimes_.try_emplace(block.track_number);
    TrackTimes& times = found->second;
    if (!first) times.previous = times.last;
    times.last = time;
    times.last_duration = duration;
    if (!keyFrame) return;
    const SeekPoint point{static_cast<std::uint64_t>(std::max<std::int64_t>(time, 0)), block.track_number,
                          layout.clusters.size() - 1, element.position - cluster.body.begin};
    if (tracks_[block.track_number].video) layout.seek_points.push_back(point);
    if (clusterStarts_.empty() || clusterStarts_.back().cluster != point.cluster) clusterStarts_.push_back(point);
  }

  std::map<std::uint64_t, TrackInfo> tracks_;
  std::map<std::uint64_t, TrackTimes> trackTimes_;
  std::vector<SeekPoint> clusterStarts_;
  int segments_ = 0;
  std::uint64_t nextInfoChild_ = 0;
  std::uint64_t infoEnd_ = 0;
  bool inCluster_ = false;
  bool clusterHasBlock_ = false;
  std::uint64_t nextClusterChild_ = 0;
  std::int64_t clusterTime_ = 0;
};

// A writer that dies leaves at most one unfinished element at the end: part of
// a block, or of the headers before one. Much more than a block's worth cut
// off, or a cluster or whole blocks inside the part cut off, means a damaged
// size field made the parser skip over frames that are really there.
constexpr std::uint64_t kBlockSizeMargin = 4;
constexpr std::uint64_t kSmallestCutAllowed = 16 * 1024;
constexpr std::array<std::uint8_t, 4> kClusterId = {0x1F, 0x43, 0xB6, 0x75};
constexpr std::uint8_t kSimpleBlockId = 0xA3;
// Blocks one after the other that it takes to tell frames from chance bytes
// in compressed data (about one false find in 10^8 bytes for two).
constexpr int kChainedBlocks = 2;

// An EBML variable-size integer at `at`: its value (marker bit removed) and
// length, or none when the bytes cannot be one or it is the unknown size.
std::optional<std::pair<std::uint64_t, std::size_t>> readVint(std::span<const std::uint8_t> bytes, std::size_t at) {
  if (at >= bytes.size() || bytes[at] == 0) return std::nullopt;
  const std::size_t length = static_cast<std::size_t>(std::countl_zero(bytes[at])) + 1;
  if (at + length > bytes.size()) return std::nullopt;
  std::uint64_t value = bytes[at] & (0xFFu >> length);
  for (std::size_t index = 1; index < length; ++index) value = (value << 8) | bytes[at + index];
  if (value == (std::uint64_t{1} << (7 * length)) - 1) return std::nullopt;
  return std::pair{value, length};
}

// The end of a whole SimpleBlock of one of `tracks` starting at `at`, or none.
std::optional<std::size_t> wholeBlockEnd(std::span<const std::uint8_t> bytes, std::size_t at,
                                         const std::vector<std::uint64_t>& tracks) {
  if (at >= bytes.size() || bytes[at] != kSimpleBlockId) return std::nullopt;
  const auto size = readVint(bytes, at + 1);
  if (!size || size->first < 4) return std::nullopt;
  const std::size_t body = at + 1 + size->second;
  const auto track = readVint(bytes, body);
  if (!track || std::find(tracks.begin(), tracks.end(), track->first) == tracks.end()) return std::nullopt;
  if (size->first > bytes.size() - body) return std::nullopt;
  return body + static_cast<std::size_t>(size->first);
}

bool holdsChainedBlocks(std::span<const std::uint8_t> bytes, const std::vector<std::uint64_t>& tracks) {
  // From the second byte on: the first is the start of the unfinished element itself.
  for (std::size_t start = 1; start < bytes.size(); ++start) {
    std::size_t at = start;
    int chained = 0;
    while (auto end = wholeBlockEnd(bytes, at, tracks)) {
      at = *end;
      if (++chained == kChainedBlocks) return true;
    }
  }
  return false;
}

Status checkCutIsAnEnd(const store::FileDescriptor& file, const WebmLayout& layout, std::uint64_t length) {
  const std::uint64_t keptEnd = layout.clusters.back().body.end;
  const std::uint64_t cutOff = length - keptEnd;
  const std::string where = "the recording is damaged after byte " + std::to_string(keptEnd) + ": ";
  if (cutOff > std::max(kBlockSizeMargin * layout.largest_block, kSmallestCutAllowed)) {
    return fail(where + std::to_string(cutOff) + " bytes would be lost, more than one unfinished block");
  }
  auto tail = readRange(file, {keptEnd, length});
  if (!tail) return std::move(tail).takeError();
  if (std::search(tail->begin(), tail->end(), kClusterId.begin(), kClusterId.end()) != tail->end()) {
    return fail(where + "whole clusters follow");
  }
  if (holdsChainedBlocks(*tail, layout.track_numbers)) return fail(where + "whole blocks follow");
  return done();
}

}  // namespace

Result<std::vector<std::uint8_t>> readRange(const store::FileDescriptor& file, ByteRange range) {
  std::vector<std::uint8_t> bytes(range.size());
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = ::pread(file.get(), bytes.data() + filled, bytes.size() - filled,
                                static_cast<off_t>(range.begin + filled));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return fail("cannot read the recording: " + store::systemErrorText(errno));
    if (got == 0) return fail("the recording is shorter than its structure says");
    filled += static_cast<std::size_t>(got);
  }
  return bytes;
}

Result<WebmLayout> scanWebm(const store::FileDescriptor& file, std::uint64_t length) {
  WindowReader reader(file, length);
  LayoutCollector collector;
  webm::WebmParser parser;
  const webm::Status status = parser.Feed(&collector, &reader);
  if (reader.readError()) return fail("cannot read the recording: " + *reader.readError());
  if (collector.refusal) return fail("not a WebM file this program can rewrite: " + *collector.refusal);
  // The end of the file inside an element is a recording cut short; any
  // other parser error is damage this program will not guess around.
  const bool cutShort = status.code == webm::Status::kEndOfFile;
  if (!status.completed_ok() && !cutShort) {
    return fail("not a WebM file this program can rewrite (parser status " + std::to_string(status.code) + ")");
  }
  collector.finish();
  WebmLayout layout = std::move(collector.layout);
  layout.cut_short = cutShort;
  if (layout.ebml_header.size() == 0 || layout.tracks.size() == 0) {
    return fail("not a WebM file this program can rewrite: no EBML header or no track list");
  }
  if (layout.clusters.empty()) return fail("the recording holds no whole frame");
  if (cutShort) {
    if (Status plausible = checkCutIsAnEnd(file, layout, length); !plausible) return std::move(plausible).takeError();
  }
  return layout;
}

}  // namespace kavio::media
