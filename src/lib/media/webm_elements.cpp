/*
 * Builds the Info, Chapters, Cues and SeekHead elements of the rewritten segment from scanned
 * data, each as a finished EbmlBuffer whose masters are nested from the inside out. Only cluster
 * and seek positions are written fixed-width. Every other value is known from the scan, so a
 * second build with the real positions comes out the same size as the first.
 */
#include "lib/media/webm_elements.h"

#include <algorithm>

namespace kavio::media {

EbmlBuffer buildInfo(std::span<const std::uint8_t> children, double durationTicks) {
  EbmlBuffer body;
  body.raw(children);
  // Duration goes after the copied children, in TimecodeScale ticks as the caller passes it.
  body.floatingPoint(webm::Id::kDuration, durationTicks);
  EbmlBuffer info;
  info.master(webm::Id::kInfo, body);
  return info;
}

EbmlBuffer buildChapters(std::span<const ChapterMark> marks, std::uint64_t endNs) {
  constexpr std::uint64_t kNanosecondsPerMillisecond = 1'000'000;
  EbmlBuffer edition;
  for (std::size_t index = 0; index < marks.size(); ++index) {
    const std::uint64_t start = marks[index].start_ms * kNanosecondsPerMillisecond;
    const std::uint64_t end =
        index + 1 < marks.size() ? marks[index + 1].start_ms * kNanosecondsPerMillisecond : endNs;
    EbmlBuffer display;
    display.text(webm::Id::kChapString, marks[index].title);
    display.text(webm::Id::kChapLanguage, "und");
    EbmlBuffer atom;
    // Unique within the file is all a chapter UID must be.
    atom.unsignedInteger(webm::Id::kChapterUid, index + 1);
    if (!marks[index].id.empty()) atom.text(webm::Id::kChapterStringUid, marks[index].id);
    atom.unsignedInteger(webm::Id::kChapterTimeStart, start);
    atom.unsignedInteger(webm::Id::kChapterTimeEnd, std::max(start, end));
    atom.master(webm::Id::kChapterDisplay, display);
    edition.master(webm::Id::kChapterAtom, atom);
  }
  EbmlBuffer editions;
  editions.master(webm::Id::kEditionEntry, edition);
  EbmlBuffer chapters;
  chapters.master(webm::Id::kChapters, editions);
  return chapters;
}

EbmlBuffer buildCues(std::span<const SeekPoint> points, std::span<const std::uint64_t> clusterPositions) {
  EbmlBuffer body;
  for (const SeekPoint& point : points) {
    EbmlBuffer position;
    position.unsignedInteger(webm::Id::kCueTrack, point.track);
    // point.cluster indexes clusterPositions, which must hold an entry for every cluster a seek
    // point names. CueTime and CueRelativePosition come from the scan, so their widths do not
    // change between builds.
    position.fixedUnsignedInteger(webm::Id::kCueClusterPosition, clusterPositions[point.cluster]);
    position.unsignedInteger(webm::Id::kCueRelativePosition, point.offset_in_cluster);
    EbmlBuffer cuePoint;
    cuePoint.unsignedInteger(webm::Id::kCueTime, point.time);
    cuePoint.master(webm::Id::kCueTrackPositions, position);
    body.master(webm::Id::kCuePoint, cuePoint);
  }
  EbmlBuffer cues;
  cues.master(webm::Id::kCues, body);
  return cues;
}

EbmlBuffer buildSeekHead(std::span<const SeekEntry> entries) {
  EbmlBuffer body;
  for (const SeekEntry& entry : entries) {
    EbmlBuffer seek;
    seek.idValue(webm::Id::kSeekId, entry.id);
    seek.fixedUnsignedInteger(webm::Id::kSeekPosition, entry.position);
    body.master(webm::Id::kSeek, seek);
  }
  EbmlBuffer seekHead;
  seekHead.master(webm::Id::kSeekHead, body);
  return seekHead;
}

}  // namespace kavio::media
