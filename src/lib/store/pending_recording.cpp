#include "lib/store/pending_recording.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "lib/store/index_file.h"
#include "lib/store/pending_sidecar.h"
#include "lib/store/save_folder.h"

namespace kavio::store {
namespace {

// Room for a sidecar and an index of some hundreds of entries, twice over.
constexpr std::uint64_t kReserveBase = 256ull << 10;

// Held back with real blocks (fallocate), so a full disk still has room for
// the sidecar and the index when finishing frees it. Where the file system
// cannot allocate ahead, or has no room even for this, there is no reserve.
void createReserve(const std::filesystem::path& path, std::uint64_t bytes) {
  auto file = createNewFile(path, S_IRUSR | S_IWUSR);
  if (!file) return;
  if (::posix_fallocate(file->get(), 0, static_cast<off_t>(bytes)) != 0) ::unlink(path.c_str());
}

std::uint64_t indexBytes(const std::string& folder) {
  struct stat info {};
  const std::filesystem::path index = std::filesystem::path(folder) / kIndexFileName;
  return ::stat(index.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

Status copyAll(const FileDescriptor& from, const FileDescriptor& to, std::uint64_t length) {
  loff_t in = 0;
  loff_t out = 0;
  while (static_cast<std::uint64_t>(in) < length) {
    const ssize_t copied = ::copy_file_range(from.get(), &in, to.get(), &out, length - static_cast<std::uint64_t>(in), 0);
    if (copied < 0 && errno == EINTR) continue;
    if (copied < 0) return systemFailure(errno);
    if (copied == 0) return fail("the recording is shorter than the bytes written to it");
  }
  return done();
}

}  // namespace

std::uint64_t reserveBytesFor(std::uint64_t indexBytes) { return kReserveBase + 2 * indexBytes; }

PendingRecording::PendingRecording(std::string folder, std::string id, FileDescriptor media, RecordingEntry details)
    : folder_(std::move(folder)),
      id_(std::move(id)),
      names_(pendingNamesFor(folder_, id_)),
      media_(std::move(media)),
      details_(std::move(details)) {}

Result<PendingRecording> PendingRecording::create(const std::string& folder, const std::string& name,
                                                  const std::vector<ChapterEntry>& chapters) {
  if (Status ready = ensureSaveFolder(folder); !ready) return std::move(ready).takeError();
  std::string id = randomUuid();
  const PendingNames names = pendingNamesFor(folder, id);
  // Owner-only from the first byte: a recording in progress is private.
  auto media = createNewFile(names.media, S_IRUSR | S_IWUSR);
  if (!media) return std::move(media).takeError();
  auto locked = tryLockExclusive(*media);
  if (!locked || !*locked) {
    ::unlink(names.media.c_str());
    return locked ? fail("a new recording file was locked by another program") : std::move(locked).takeError();
  }
  RecordingEntry details;
  details.id = id;
  details.name = name;
  details.chapters = chapters;
  if (Status described = writeSidecar(names.sidecar, details); !described) {
    ::unlink(names.media.c_str());
    return std::move(described).takeError();
  }
  createReserve(names.reserve, reserveBytesFor(indexBytes(folder)));
  return PendingRecording(folder, std::move(id), std::move(*media), std::move(details));
}

PendingRecording::~PendingRecording() {
  if (!media_.isOpen()) return;
  // The file itself says whether it is empty: a direct writer's bytes are
  // not counted until taken.
  auto onDisk = fileSize(media_);
  if (onDisk && *onDisk == 0) removePendingFiles(names_);
}

Result<FileDescriptor> PendingRecording::directWriter() const {
  if (!media_.isOpen()) return fail("the recording is already finished");
  FileDescriptor writer(::fcntl(media_.get(), F_DUPFD_CLOEXEC, 0));
  if (!writer.isOpen()) return systemFailure(errno);
  return writer;
}

Status PendingRecording::takeDirectlyWritten() {
  if (!media_.isOpen()) return fail("the recording is already finished");
  auto onDisk = fileSize(media_);
  if (!onDisk) return std::move(onDisk).takeError();
  written_ = *onDisk;
  return done();
}

Status PendingRecording::append(std::span<const std::uint8_t> bytes) {
  if (!media_.isOpen()) return fail("the recording is already finished");
  Status written = writeAllAt(media_, written_, bytes);
  if (!written) {
    // Cut off a partly written piece so the file again holds exactly the
    // bytes written before; on a full disk that also frees its blocks.
    if (Status cut = truncateTo(media_, written_); !cut) return fail(written.error() + "; " + cut.error());
    return written;
  }
  written_ += bytes.size();
  return done();
}

Status PendingRecording::updateDetails(const std::string& name, const std::vector<ChapterEntry>& chapters) {
  details_.name = name;
  details_.chapters = chapters;
  return writeSidecar(names_.sidecar, details_);
}

Status PendingRecording::restoreIfUnlinked() {
  struct stat open {};
  if (::fstat(media_.get(), &open) != 0) return systemFailure(errno);
  struct stat named {};
  if (open.st_nlink > 0 && ::stat(names_.media.c_str(), &named) == 0 && named.st_ino == open.st_ino &&
      named.st_dev == open.st_dev) {
    return done();
  }
  if (Status ready = ensureSaveFolder(folder_); !ready) return ready;
  auto copy = createNewFile(names_.media, S_IRUSR | S_IWUSR);
  if (!copy) return std::move(copy).takeError();
  auto locked = tryLockExclusive(*copy);
  Status copied = locked ? copyAll(media_, *copy, written_) : Status(std::move(locked).takeError());
  if (copied && ::fsync(copy->get()) != 0) copied = systemFailure(errno);
  if (!copied) {
    ::unlink(names_.media.c_str());
    return copied;
  }
  media_ = std::move(*copy);
  static_cast<void>(writeSidecar(names_.sidecar, details_));
  return done();
}

Result<FinishedRecording> PendingRecording::finish(const RecordingMetadata& meta) {
  if (!media_.isOpen()) return fail("the recording is already finished");
  auto onDisk = fileSize(media_);
  if (!onDisk) return std::move(onDisk).takeError();
  if (*onDisk != written_) {
    return fail("the recording file holds " + std::to_string(*onDisk) + " bytes but " + std::to_string(written_) +
                " were written");
  }
  if (Status restored = restoreIfUnlinked(); !restored) return std::move(restored).takeError();

  RecordingEntry details{meta.id, meta.name, "", "", meta.duration, meta.size_mb, meta.date, meta.chapters};
  auto placed = placePending(folder_, names_, media_, std::move(details));
  if (!placed) return placed;
  Status listed = listPlaced(folder_, names_, *placed);
  // The recording has its final name: this object is over either way, and a
  // failed index write is left to recovery rather than to a second finish.
  static_cast<void>(media_.close());
  if (!listed) return std::move(listed).takeError();
  return placed;
}

}  // namespace kavio::store
