/*
 * Exercises PendingUploads, which holds recordings still being received. begin makes a hidden
 * owner-only pending file, a JSON sidecar with the name and chapters, and a reserve file. append
 * accepts a piece only at the current received offset, finish moves the bytes into the folder
 * under a free name and adds the index entry, and discard and finishAllOwnedBy end uploads early.
 * A direct writer lets other code write the pending file, and takeDirectlyWritten then counts
 * those bytes. Once an upload is finished or discarded, every call treats its id as unknown.
 */
#include "lib/store/pending_uploads.h"

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "lib/store/index_file.h"
#include "lib/store/pending_sidecar.h"
#include "lib/store/posix_file.h"
#include "lib/store/recordings_store.h"
#include "lib/store/recovery.h"
#include "store_test_support.h"

namespace kavio::store {
namespace {

using testing::bytesOf;
using testing::makeMeta;
using testing::readText;
using testing::writeText;

const std::vector<ChapterEntry> kChapters = {ChapterEntry{"c1", "Intro", 1500, "00:01"}};

class PendingUploadsTest : public testing::TempFolderTest {
 protected:
  UploadTicket begin(const std::string& owner = "main") {
    auto ticket = uploads_.begin(folder(), "Demo talk", kChapters, owner);
    EXPECT_TRUE(ticket.ok()) << ticket.error();
    // After a failed begin the helper returns an empty ticket, so the test goes on and fails at
    // its own checks.
    return ticket.ok() ? *ticket : UploadTicket{};
  }

  void append(const UploadTicket& ticket, const std::string& piece) {
    // The offset is always the count received so far, so consecutive calls chain their pieces
    // without the caller tracking positions.
    Status appended = uploads_.append(ticket.upload_id, uploads_.received(ticket.upload_id), bytesOf(piece));
    ASSERT_TRUE(appended.ok()) << appended.error();
  }

  // Every file in the folder except the recordings' own, the index and its lock.
  std::vector<std::string> strayFiles() {
    std::vector<std::string> stray;
    for (const auto& item : std::filesystem::directory_iterator(folder())) {
      const std::string name = item.path().filename();
      // Every hidden name other than the index and its lock counts, which catches leftover pending
      // .webm, .json and .reserve files; visible recording files are not listed.
      if (name != ".mirelo-recordings.json" && name != ".mirelo-recordings.lock" && name.starts_with(".")) {
        stray.push_back(name);
      }
    }
    return stray;
  }

  PendingUploads uploads_;
};

TEST_F(PendingUploadsTest, BeginCreatesAHiddenOwnerOnlyEmptyFileWithItsDetailsAndAReserve) {
  const UploadTicket ticket = begin();
  // The pattern is a random (version 4) UUID in lower-case hex: the third group starts with 4 and
  // the fourth with 8, 9, a or b.
  EXPECT_TRUE(std::regex_match(ticket.upload_id,
                               std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << ticket.upload_id;
  EXPECT_EQ(ticket.pending_path, inFolder(".mirelo-pending-" + ticket.upload_id + ".webm"));
  struct stat info {};
  ASSERT_EQ(::stat(ticket.pending_path.c_str(), &info), 0);
  // Masking with 07777 also requires the setuid, setgid and sticky bits to be clear.
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(info.st_size, 0);
  EXPECT_NE(begin().upload_id, ticket.upload_id);

  auto details = readSidecar(inFolder(".mirelo-pending-" + ticket.upload_id + ".json"));
  ASSERT_TRUE(details.ok()) << details.error();
  EXPECT_EQ(details->id, ticket.upload_id);
  EXPECT_EQ(details->name, "Demo talk");
  EXPECT_EQ(details->chapters, kChapters);
  // At begin the reserve is sized for zero received bytes.
  EXPECT_EQ(std::filesystem::file_size(inFolder(".mirelo-pending-" + ticket.upload_id + ".reserve")),
            reserveBytesFor(0));
}

TEST_F(PendingUploadsTest, UpdatedDetailsReachTheSidecar) {
  const UploadTicket ticket = begin();
  const std::vector<ChapterEntry> more = {kChapters[0], ChapterEntry{"c2", "Demo", 9000, "00:09"}};
  ASSERT_TRUE(uploads_.updateDetails(ticket.upload_id, "Renamed", more).ok());
  auto details = readSidecar(inFolder(".mirelo-pending-" + ticket.upload_id + ".json"));
  ASSERT_TRUE(details.ok()) << details.error();
  EXPECT_EQ(details->name, "Renamed");
  EXPECT_EQ(details->chapters, more);
  EXPECT_EQ(uploads_.updateDetails("nope", "x", {}).error(), "unknown upload");
}

TEST_F(PendingUploadsTest, FinishGivesWhatSaveRecordingGivesForTheSameBytes) {
  // There are five leading bytes, one of them NUL, which the length argument keeps, then 70000
  // more: 70005 in all. The appends below split them 3, 65536 and 4466.
  const std::string bytes = std::string("\x1a\x45\xdf\xa3\0", 5) + std::string(70000, 'v');
  const RecordingMetadata meta =
      makeMeta("id-1", "Recording 1/5/2026 3:04 PM", "2026-03-01T10:00:00.000Z", {ChapterEntry{"c", "L", 5, "00:00"}});

  const std::string savedFolder = (root_ / "Saved").string();
  auto saved = saveRecording(savedFolder, meta, bytesOf(bytes));
  ASSERT_TRUE(saved.ok()) << saved.error();

  const UploadTicket ticket = begin();
  append(ticket, bytes.substr(0, 3));
  append(ticket, bytes.substr(3, 65536));
  append(ticket, bytes.substr(3 + 65536));
  EXPECT_EQ(uploads_.received(ticket.upload_id), bytes.size());
  auto finished = uploads_.finish(ticket.upload_id, folder(), meta);
  ASSERT_TRUE(finished.ok()) << finished.error();

  EXPECT_EQ(finished->entry.file_name, saved->file_name);
  EXPECT_EQ(finished->entry.file_path, folder() + "/" + saved->file_name);
  EXPECT_EQ(readText(finished->entry.file_path), bytes);
  // The same entry apart from the folder.
  std::vector<RecordingEntry> uploadedIndex = *readIndex(folder());
  std::vector<RecordingEntry> savedIndex = *readIndex(savedFolder);
  ASSERT_EQ(uploadedIndex.size(), 1u);
  ASSERT_EQ(savedIndex.size(), 1u);
  // saveRecording wrote into another folder, so only file_path may differ. Overwriting it makes
  // the comparison cover every other field.
  savedIndex[0].file_path = finished->entry.file_path;
  EXPECT_EQ(uploadedIndex, savedIndex);

  EXPECT_FALSE(std::filesystem::exists(ticket.pending_path));
  EXPECT_EQ(strayFiles(), std::vector<std::string>{});
  // Once finished, the id is forgotten, so even an append at the right offset is refused.
  EXPECT_EQ(uploads_.append(ticket.upload_id, bytes.size(), bytesOf("x")).error(), "unknown upload");
}

TEST_F(PendingUploadsTest, PieceAtTheWrongOffsetIsRefusedAndNothingWritten) {
  const UploadTicket ticket = begin();
  append(ticket, "abc");
  // With 3 bytes received, offsets 0 and 2 overlap what is there and 4 leaves a gap; only 3 fits.
  // Each refusal must leave the count and the file unchanged.
  for (std::uint64_t offset : {0u, 2u, 4u}) {
    Status refused = uploads_.append(ticket.upload_id, offset, bytesOf("def"));
    ASSERT_FALSE(refused.ok()) << offset;
    EXPECT_EQ(refused.error(), "upload piece at byte " + std::to_string(offset) +
                                   " does not follow the 3 bytes received so far");
  }
  EXPECT_EQ(uploads_.received(ticket.upload_id), 3u);
  EXPECT_EQ(readText(ticket.pending_path), "abc");
}

TEST_F(PendingUploadsTest, UnknownUploadIsRefusedEverywhere) {
  EXPECT_EQ(uploads_.append("nope", 0, bytesOf("x")).error(), "unknown upload");
  EXPECT_EQ(uploads_.finish("nope", folder(), makeMeta("a", "A")).error(), "unknown upload");
  EXPECT_EQ(uploads_.discard("nope").error(), "unknown upload");
  EXPECT_EQ(uploads_.received("nope"), 0u);
}

TEST_F(PendingUploadsTest, DiscardRemovesAnEmptyUploadAndSavesAnyOtherWithItsDetails) {
  const UploadTicket empty = begin();
  const UploadTicket holding = begin();
  append(holding, "recorded bytes");
  ASSERT_TRUE(uploads_.discard(empty.upload_id).ok());
  ASSERT_TRUE(uploads_.discard(holding.upload_id).ok());

  EXPECT_EQ(strayFiles(), std::vector<std::string>{});
  auto listed = listRecordings(folder());
  ASSERT_TRUE(listed.ok()) << listed.error();
  ASSERT_EQ(listed->size(), 1u);
  EXPECT_EQ(listed->front().name, "Demo talk");
  EXPECT_EQ(listed->front().chapters, kChapters);
  EXPECT_EQ(readText(listed->front().file_path), "recorded bytes");
  EXPECT_EQ(uploads_.discard(holding.upload_id).error(), "unknown upload");
}

// finishAllOwnedBy("main") saves and returns only main's upload that holds bytes, and removes
// main's empty upload with its file. The upload owned by "control-pill" keeps its 10 bytes. The
// saved upload is forgotten, so received reports 0 for it.
TEST_F(PendingUploadsTest, ALostPageHasItsOwnUploadsSavedAndNoOthers) {
  const UploadTicket mainUpload = begin("main");
  const UploadTicket emptyUpload = begin("main");
  const UploadTicket pillUpload = begin("control-pill");
  append(mainUpload, "main bytes");
  append(pillUpload, "pill bytes");

  const std::vector<FinishedRecording> saved = uploads_.finishAllOwnedBy("main");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].entry.name, "Demo talk");
  EXPECT_EQ(saved[0].entry.chapters, kChapters);
  EXPECT_EQ(readText(saved[0].entry.file_path), "main bytes");
  EXPECT_FALSE(std::filesystem::exists(emptyUpload.pending_path));
  EXPECT_EQ(uploads_.received(mainUpload.upload_id), 0u);
  EXPECT_EQ(uploads_.received(pillUpload.upload_id), 10u);
  EXPECT_EQ(readText(pillUpload.pending_path), "pill bytes");
}

// The folder, pending file included, is removed between two appends. The later append must still
// succeed, and finish must recreate the folder with all 16 bytes and leave no hidden files behind.
TEST_F(PendingUploadsTest, FinishAfterTheSaveFolderWasDeletedMakesItAgainWithEveryByte) {
  const UploadTicket ticket = begin();
  append(ticket, "before ");
  std::filesystem::remove_all(folder());
  append(ticket, "and after");
  auto finished = uploads_.finish(ticket.upload_id, folder(), makeMeta("gone", "Demo talk"));
  ASSERT_TRUE(finished.ok()) << finished.error();
  EXPECT_EQ(readText(finished->entry.file_path), "before and after");
  auto listed = listRecordings(folder());
  ASSERT_TRUE(listed.ok()) << listed.error();
  ASSERT_EQ(listed->size(), 1u);
  EXPECT_EQ(listed->front().id, "gone");
  EXPECT_EQ(strayFiles(), std::vector<std::string>{});
}

TEST_F(PendingUploadsTest, FinishTakesAFreeNameAndNeverOverwrites) {
  ASSERT_TRUE(saveRecording(folder(), makeMeta("old", "Demo"), bytesOf("old bytes")).ok());
  const UploadTicket ticket = begin();
  append(ticket, "new bytes");
  // "Demo.webm" was taken by the earlier save, so the upload gets "Demo (1).webm" and the older
  // file keeps its bytes.
  auto finished = uploads_.finish(ticket.upload_id, folder(), makeMeta("new", "Demo"));
  ASSERT_TRUE(finished.ok()) << finished.error();
  EXPECT_EQ(finished->entry.file_name, "Demo (1).webm");
  EXPECT_EQ(readText(inFolder("Demo.webm")), "old bytes");
  EXPECT_EQ(readText(inFolder("Demo (1).webm")), "new bytes");
}

TEST_F(PendingUploadsTest, TheMoveRefusesAnExistingTarget) {
  std::filesystem::create_directories(folder());
  writeText(inFolder("from"), "from");
  writeText(inFolder("to"), "to");
  // The refusal carries the system message for EEXIST, and neither file changes.
  EXPECT_EQ(renameWithoutReplacing(inFolder("from"), inFolder("to")).error(), "File exists");
  EXPECT_EQ(readText(inFolder("from")), "from");
  EXPECT_EQ(readText(inFolder("to")), "to");
}

TEST_F(PendingUploadsTest, FinishInAnotherFolderIsRefusedAndCanBeRetried) {
  const UploadTicket ticket = begin();
  append(ticket, "bytes");
  const std::string other = (root_ / "Other").string();
  // The refused finish names the upload's own folder, creates nothing in the other one and keeps
  // the upload alive, so the retry in the right folder succeeds.
  EXPECT_EQ(uploads_.finish(ticket.upload_id, other, makeMeta("a", "A")).error(),
            "upload " + ticket.upload_id + " was started for the folder " + folder());
  EXPECT_FALSE(std::filesystem::exists(other));
  EXPECT_EQ(readText(ticket.pending_path), "bytes");

  auto finished = uploads_.finish(ticket.upload_id, folder(), makeMeta("a", "A"));
  ASSERT_TRUE(finished.ok()) << finished.error();
  EXPECT_EQ(readText(finished->entry.file_path), "bytes");
}

// With an index that does not parse, finish still moves the bytes into A.webm but returns the
// parse error, leaves the index text alone and forgets the upload. The recovery that follows must
// list that recording exactly once, with the id and chapters given to finish.
TEST_F(PendingUploadsTest, AnIndexThatCannotBeWrittenLeavesTheRecordingToTheNextRecovery) {
  std::filesystem::create_directories(folder());
  writeText(indexPath(), "not json");
  const UploadTicket ticket = begin();
  append(ticket, "bytes");
  const std::vector<ChapterEntry> chapters = {ChapterEntry{"c9", "Outro", 4000, "00:04"}};
  auto finished = uploads_.finish(ticket.upload_id, folder(), makeMeta("a", "A", "2026-03-01T10:00:00.000Z", chapters));
  ASSERT_FALSE(finished.ok());
  EXPECT_TRUE(finished.error().starts_with("parse error at line 1, column 2")) << finished.error();
  EXPECT_EQ(readText(inFolder("A.webm")), "bytes");
  EXPECT_EQ(readText(indexPath()), "not json");
  EXPECT_EQ(uploads_.discard(ticket.upload_id).error(), "unknown upload");

  // Once the user has moved the broken index away, the recording comes back
  // under its name, with its chapters, without a second copy.
  std::filesystem::remove(indexPath());
  auto recovered = recoverAbandoned(folder());
  ASSERT_TRUE(recovered.ok()) << recovered.error();
  auto listed = listRecordings(folder());
  ASSERT_TRUE(listed.ok()) << listed.error();
  ASSERT_EQ(listed->size(), 1u);
  EXPECT_EQ(listed->front().id, "a");
  EXPECT_EQ(listed->front().file_name, "A.webm");
  EXPECT_EQ(listed->front().chapters, chapters);
  EXPECT_EQ(strayFiles(), std::vector<std::string>{});
}

TEST_F(PendingUploadsTest, FailedWriteIsCutOffSoTheSamePieceCanBeResent) {
  const UploadTicket ticket = begin();
  append(ticket, "abc");
  {
    testing::FileSizeLimit limit(5);
    // While the limit of 5 is in scope, writing 5 bytes after the 3 already there fails with "File
    // too large"; the scope closes before the retry.
    EXPECT_EQ(uploads_.append(ticket.upload_id, 3, bytesOf("defgh")).error(), "File too large");
  }
  // The failed piece leaves neither a count nor bytes behind, so sending the same piece again at
  // offset 3 gives "abcdefgh".
  EXPECT_EQ(uploads_.received(ticket.upload_id), 3u);
  EXPECT_EQ(readText(ticket.pending_path), "abc");
  append(ticket, "defgh");
  EXPECT_EQ(readText(ticket.pending_path), "abcdefgh");
}

// Whether another process could take the file over: a lock on a new open
// file description succeeds only when nobody holds one.
bool lockedElsewhere(const std::filesystem::path& file) {
  FileDescriptor other(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  // tryLockExclusive gives ok(false) when another holder has the lock. A failure of the call
  // itself is reported and counts as not locked.
  auto locked = tryLockExclusive(other);
  EXPECT_TRUE(locked.ok()) << locked.error();
  return locked.ok() && !*locked;
}

void writeFrom(const FileDescriptor& writer, const std::string& bytes) {
  // A short write counts as a failure: the whole string must go out in one write call.
  EXPECT_EQ(::write(writer.get(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// The writer is used from another thread, and the pending file stays locked while it is open and
// after it is closed, so closing the writer does not release the lock. takeDirectlyWritten sets
// received to 22, the length of "written by the encoder". Finish then works as it does for
// appended bytes.
TEST_F(PendingUploadsTest, ADirectWriterOnAnotherThreadIsSavedWholeAndHoldsTheLock) {
  const UploadTicket ticket = begin();
  auto writer = uploads_.directWriter(ticket.upload_id);
  ASSERT_TRUE(writer.ok()) << writer.error();
  std::thread([&] { writeFrom(*writer, "written by the encoder"); }).join();
  EXPECT_TRUE(lockedElsewhere(ticket.pending_path));
  ASSERT_TRUE(writer->close().ok());
  EXPECT_TRUE(lockedElsewhere(ticket.pending_path));

  ASSERT_TRUE(uploads_.takeDirectlyWritten(ticket.upload_id).ok());
  EXPECT_EQ(uploads_.received(ticket.upload_id), 22u);
  auto finished = uploads_.finish(ticket.upload_id, folder(), makeMeta("a", "Screen"));
  ASSERT_TRUE(finished.ok()) << finished.error();
  EXPECT_EQ(readText(finished->entry.file_path), "written by the encoder");
  EXPECT_EQ(strayFiles(), std::vector<std::string>{});
  EXPECT_EQ(uploads_.directWriter(ticket.upload_id).error(), "unknown upload");
}

// The writer goes out of scope without takeDirectlyWritten, so discard sees 0 received. Afterwards
// the lock is released, and recoverAbandoned saves exactly one recording under the sidecar's name
// with the 4096 bytes.
TEST_F(PendingUploadsTest, BytesOfADirectWriterNotYetTakenAreNeverRemoved) {
  const UploadTicket ticket = begin();
  // Above the size under which recovery drops what is not WebM.
  const std::string frames(4096, 'f');
  {
    auto writer = uploads_.directWriter(ticket.upload_id);
    ASSERT_TRUE(writer.ok()) << writer.error();
    writeFrom(*writer, frames);
  }
  // Dropped as if empty: the file says otherwise and stays for recovery.
  ASSERT_TRUE(uploads_.discard(ticket.upload_id).ok());
  EXPECT_EQ(readText(ticket.pending_path), frames);
  EXPECT_FALSE(lockedElsewhere(ticket.pending_path));

  auto recovered = recoverAbandoned(folder());
  ASSERT_TRUE(recovered.ok()) << recovered.error();
  ASSERT_EQ(recovered->size(), 1u);
  auto listed = listRecordings(folder());
  ASSERT_TRUE(listed.ok()) << listed.error();
  ASSERT_EQ(listed->size(), 1u);
  EXPECT_EQ(listed->front().name, "Demo talk");
  EXPECT_EQ(readText(listed->front().file_path), frames);
}

}  // namespace
}  // namespace kavio::store
