/*
 * Rewrites a scanned WebM into a new file. planSegment lays out, in memory, everything before the
 * clusters and the position of each cluster. writeSegment then writes the EBML header, a
 * fixed-size segment header, that head, and each cluster body behind a fresh fixed-size header,
 * all through OutputFile at a running offset. rewriteWebm adds a free-space check, a flush and a
 * read-back scan, and removes the output on failure. finalizeWebm writes into a hidden temporary
 * beside the recording and renames it over the original only after all of this has passed.
 */
#include "lib/media/webm_finalize.h"

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "lib/media/webm_elements.h"
#include "lib/media/webm_scan.h"
#include "lib/store/posix_file.h"

namespace kavio::media {
namespace {

using store::FileDescriptor;

Error systemError(const std::string& what) { return fail(what + ": " + store::systemErrorText(errno)); }

// Appends to the output file at its running offset.
class OutputFile {
 public:
  explicit OutputFile(FileDescriptor file) : file_(std::move(file)) {}

  // The offset moves only when the whole write succeeded.
  Status write(std::span<const std::uint8_t> bytes) {
    Status written = store::writeAllAt(file_, offset_, bytes);
    if (written) offset_ += bytes.size();
    return written;
  }

  // Copies input bytes without passing them through this process when the
  // kernel can (copy_file_range; on one file system it may share blocks).
  Status copyFrom(const FileDescriptor& input, ByteRange range) {
    auto from = static_cast<off_t>(range.begin);
    std::uint64_t left = range.size();
    while (left > 0) {
      auto to = static_cast<off_t>(offset_);
      const ssize_t copied = ::copy_file_range(input.get(), &from, file_.get(), &to, left, 0);
      if (copied < 0 && errno == EINTR) continue;
      // The fallback copies from `from`, which copy_file_range has already advanced past the bytes
      // it copied, while offset_ has grown by the same amount, so no byte is copied twice.
      if (copied < 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) {
        return copyThroughBuffer(input, {static_cast<std::uint64_t>(from), range.end});
      }
      if (copied < 0) return systemError("cannot write the rewritten recording");
      if (copied == 0) return fail("the recording is shorter than its structure says");
      offset_ += static_cast<std::uint64_t>(copied);
      left -= static_cast<std::uint64_t>(copied);
    }
    return done();
  }

  Status finish() {
    // A rename will make this the only copy: the bytes must be on disk first.
    if (::fsync(file_.get()) != 0) return systemError("cannot flush the rewritten recording");
    return file_.close();
  }

 private:
  Status copyThroughBuffer(const FileDescriptor& input, ByteRange range) {
    // One-MiB pieces keep memory constant: a 2.5 MiB range is read and written as 1, 1 and 0.5
    // MiB.
    constexpr std::uint64_t kPiece = 1 << 20;
    for (std::uint64_t at = range.begin; at < range.end; at += kPiece) {
      auto piece = readRange(input, {at, std::min(range.end, at + kPiece)});
      if (!piece) return fail(piece.error());
      if (Status written = write(*piece); !written) return written;
    }
    return done();
  }

  FileDescriptor file_;
  std::uint64_t offset_ = 0;
};

struct HeadElement {
  EbmlBuffer bytes;
  bool listed = false;  // gets an entry in the SeekHead (one per kind suffices)
  webm::Id id = webm::Id::kVoid;
};

// Everything before the clusters (a few kilobytes, built in memory) and the
// segment body's size; cluster i follows at its planned position.
struct Plan {
  std::uint64_t segment_body_size = 0;
  std::vector<EbmlBuffer> head;  // SeekHead, Info, Tracks, Chapters, Tags, Cues in file order
};

Result<Plan> planSegment(const FileDescriptor& input, const WebmLayout& layout, std::span<const ChapterMark> chapters) {
  std::vector<std::uint8_t> infoChildren;
  for (ByteRange child : layout.info_children) {
    auto bytes = readRange(input, child);
    if (!bytes) return std::move(bytes).takeError();
    infoChildren.insert(infoChildren.end(), bytes->begin(), bytes->end());
  }
  std::vector<HeadElement> head;
  head.push_back({buildInfo(infoChildren, static_cast<double>(layout.end_time)), true, webm::Id::kInfo});
  auto trackBytes = readRange(input, layout.tracks);
  if (!trackBytes) return std::move(trackBytes).takeError();
  // Tracks are copied whole, codec data included.
  head.push_back({{}, true, webm::Id::kTracks});
  head.back().bytes.raw(*trackBytes);
  if (!chapters.empty()) {
    head.push_back({buildChapters(chapters, layout.end_time * layout.timecode_scale), true, webm::Id::kChapters});
  }
  for (std::size_t index = 0; index < layout.tags.size(); ++index) {
    auto tagBytes = readRange(input, layout.tags[index]);
    if (!tagBytes) return std::move(tagBytes).takeError();
    // Every Tags element is copied, but only the first gets a SeekHead entry.
    head.push_back({{}, index == 0, webm::Id::kTags});
    head.back().bytes.raw(*tagBytes);
  }
  // Cue and seek positions are fixed-width: zeros give the final sizes.
  std::vector<std::uint64_t> clusterPositions(layout.clusters.size());
  head.push_back({buildCues(layout.seek_points, clusterPositions), true, webm::Id::kCues});

  std::vector<SeekEntry> seeks;
  for (const HeadElement& element : head) {
    if (element.listed) seeks.push_back({element.id});
  }
  // Positions count from the start of the segment body, which opens with the SeekHead, so the
  // first element sits at the SeekHead's size. The SeekHead built with zero positions has the same
  // size as the final one.
  std::uint64_t at = buildSeekHead(seeks).size();
  auto seek = seeks.begin();
  for (const HeadElement& element : head) {
    // seeks were pushed in the order of the listed elements, so the iterator pairs each entry with
    // its own element.
    if (element.listed) (seek++)->position = at;
    at += element.bytes.size();
  }
  for (std::size_t index = 0; index < layout.clusters.size(); ++index) {
    clusterPositions[index] = at;
    // Each cluster gets a 12-byte header (a four-byte id and an eight-byte size): a first cluster
    // at 5000 with a 100000-byte body puts the second at 105012.
    at += headerSize(webm::Id::kCluster, kFixedSizeWidth) + layout.clusters[index].body.size();
  }
  // The rebuilt Cues keep the size the zero pass planned for, so the positions computed above stay
  // right.
  head.back().bytes = buildCues(layout.seek_points, clusterPositions);

  Plan plan{at, {}};
  plan.head.push_back(buildSeekHead(seeks));
  for (HeadElement& element : head) plan.head.push_back(std::move(element.bytes));
  return plan;
}

Status writeSegment(OutputFile& output, const FileDescriptor& input, const WebmLayout& layout, const Plan& plan) {
  auto ebmlHeader = readRange(input, layout.ebml_header);
  if (!ebmlHeader) return fail(ebmlHeader.error());
  if (Status written = output.write(*ebmlHeader); !written) return written;
  EbmlBuffer segmentHeader;
  segmentHeader.header(webm::Id::kSegment, plan.segment_body_size, kFixedSizeWidth);
  if (Status written = output.write(segmentHeader.bytes()); !written) return written;
  for (const EbmlBuffer& element : plan.head) {
    if (Status written = output.write(element.bytes()); !written) return written;
  }
  for (const ScannedCluster& cluster : layout.clusters) {
    EbmlBuffer clusterHeader;
    // The original cluster header, which may have had an unknown size, is replaced by one holding
    // the body's real size in eight bytes, matching the 12 bytes planSegment allowed.
    clusterHeader.header(webm::Id::kCluster, cluster.body.size(), kFixedSizeWidth);
    if (Status written = output.write(clusterHeader.bytes()); !written) return written;
    if (Status copied = output.copyFrom(input, cluster.body); !copied) return copied;
  }
  return done();
}

// The rewrite needs room for a second copy of the recording beside the
// first, plus its new head (cues, chapters): a failed write half-way is
// slower to find out and leaves the disk fuller for nothing.
constexpr std::uint64_t kHeadRoom = 1 << 20;

Status checkFreeSpace(const std::filesystem::path& folder, std::uint64_t needed) {
  struct statvfs space {};
  // When statvfs fails, the check is skipped and the rewrite goes ahead; an output with no folder
  // part is checked in the current directory.
  if (::statvfs(folder.empty() ? "." : folder.c_str(), &space) != 0) return done();
  const std::uint64_t available = static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize;
  // For a 500 MiB recording, at least 501 MiB must be free.
  if (available >= needed + kHeadRoom) return done();
  return fail("not enough free space to finish the recording (" + std::to_string(available >> 20) + " MiB free, " +
              std::to_string((needed + kHeadRoom) >> 20) + " MiB needed)");
}

// The output must scan whole and keep every block and cluster of the input.
Status checkReadsBack(const std::filesystem::path& output, const WebmLayout& input) {
  FileDescriptor written(::open(output.c_str(), O_RDONLY | O_CLOEXEC));
  if (!written.isOpen()) return systemError("cannot read the rewritten recording back");
  auto size = store::fileSize(written);
  if (!size) return std::move(size).takeError();
  auto layout = scanWebm(written, *size);
  if (!layout) return fail("the rewritten recording does not read back: " + layout.error());
  // A read-back that is cut short, or that has a different count of blocks or clusters than the
  // input, means frames were lost.
  if (layout->cut_short || layout->block_count != input.block_count || layout->clusters.size() != input.clusters.size()) {
    return fail("the rewritten recording does not hold every frame of the original");
  }
  return done();
}

}  // namespace

std::filesystem::path finalizingPathFor(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  // clip.webm gives .clip.webm.finalizing; a name that is already hidden gets no second dot.
  const std::string hidden = name.starts_with('.') ? name : "." + name;
  return file.parent_path() / (hidden + ".finalizing");
}

Result<FinalizedWebm> rewriteWebm(const FileDescriptor& input, std::uint64_t length, const std::filesystem::path& output,
                                  std::span<const ChapterMark> chapters) {
  auto layout = scanWebm(input, length);
  if (!layout) return std::move(layout).takeError();
  auto plan = planSegment(input, *layout, chapters);
  if (!plan) return std::move(plan).takeError();
  // This runs after scanning and planning, so a file that cannot be rewritten fails before disk
  // space matters.
  if (Status room = checkFreeSpace(output.parent_path(), length); !room) return std::move(room).takeError();

  auto created = store::createNewFile(output, S_IRUSR | S_IWUSR);
  if (!created) return std::move(created).takeError();
  OutputFile file(std::move(*created));
  Status written = writeSegment(file, input, *layout, *plan);
  if (written) written = file.finish();
  if (written) written = checkReadsBack(output, *layout);
  if (!written) {
    ::unlink(output.c_str());
    return std::move(written).takeError();
  }
  const std::uint64_t nanoseconds = layout->end_time * layout->timecode_scale;
  // Ticks times TimecodeScale give nanoseconds, truncated to whole milliseconds: 12345 ticks at
  // 1000000 ns each are 12345 ms.
  return FinalizedWebm{nanoseconds / 1'000'000, layout->cut_short};
}

Result<FinalizedWebm> finalizeWebm(const std::filesystem::path& file, std::span<const ChapterMark> chapters) {
  FileDescriptor input(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!input.isOpen()) return systemError("cannot open the recording");
  auto length = store::fileSize(input);
  if (!length) return std::move(length).takeError();

  const std::filesystem::path temporary = finalizingPathFor(file);
  // A leftover from an interrupted rewrite of this same file is ours to replace.
  ::unlink(temporary.c_str());
  // rewriteWebm only creates a new file, which is why any leftover must be removed first.
  auto finalized = rewriteWebm(input, *length, temporary, chapters);
  // A failed rewrite has already removed the temporary, and `file` is untouched.
  if (!finalized) return finalized;
  // The temporary is in the same folder, so the rename replaces the recording in one step.
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    Error renameError = systemError("cannot replace the recording");
    ::unlink(temporary.c_str());
    return renameError;
  }
  return finalized;
}

}  // namespace kavio::media
