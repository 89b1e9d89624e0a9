#include "lib/store/pending_uploads.h"

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "lib/store/index_file.h"
#include "lib/store/posix_file.h"
#include "lib/store/recordings_store.h"
#include "store_test_support.h"

namespace kavio::store {
namespace {

using testing::bytesOf;
using testing::makeMeta;
using testing::readText;
using testing::writeText;

class PendingUploadsTest : public testing::TempFolderTest {
 protected:
  UploadTicket begin() {
    auto ticket = uploads_.begin(folder());
    EXPECT_TRUE(ticket.ok()) << ticket.error();
    return ticket.ok() ? *ticket : UploadTicket{};
  }

  void append(const UploadTicket& ticket, const std::string& piece) {
    Status appended = uploads_.append(ticket.upload_id, uploads_.received(ticket.upload_id), bytesOf(piece));
    ASSERT_TRUE(appended.ok()) << appended.error();
  }

  PendingUploads uploads_;
};

TEST_F(PendingUploadsTest, BeginCreatesAHiddenOwnerOnlyEmptyFile) {
  const UploadTicket ticket = begin();
  EXPECT_TRUE(std::regex_match(ticket.upload_id,
                               std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << ticket.upload_id;
  EXPECT_EQ(ticket.pending_path, inFolder(".mirelo-pending-" + ticket.upload_id + ".webm"));
  struct stat info {};
  ASSERT_EQ(::stat(ticket.pending_path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(info.st_size, 0);
  EXPECT_NE(begin().upload_id, ticket.upload_id);
}

TEST_F(PendingUploadsTest, FinishGivesWhatSaveRecordingGivesForTheSameBytes) {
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

  EXPECT_EQ(finished->file_name, saved->file_name);
  EXPECT_EQ(finished->file_path, folder() + "/" + saved->file_name);
  EXPECT_EQ(readText(finished->file_path), bytes);
  // The same entry apart from the folder.
  std::vector<RecordingEntry> uploadedIndex = *readIndex(folder());
  std::vector<RecordingEntry> savedIndex = *readIndex(savedFolder);
  ASSERT_EQ(uploadedIndex.size(), 1u);
  ASSERT_EQ(savedIndex.size(), 1u);
  savedIndex[0].file_path = finished->file_path;
  EXPECT_EQ(uploadedIndex, savedIndex);

  EXPECT_FALSE(std::filesystem::exists(ticket.pending_path));
  EXPECT_EQ(uploads_.append(ticket.upload_id, bytes.size(), bytesOf("x")).error(), "unknown upload");
}

TEST_F(PendingUploadsTest, PieceAtTheWrongOffsetIsRefusedAndNothingWritten) {
  const UploadTicket ticket = begin();
  append(ticket, "abc");
  for (std::uint64_t offset : {0u, 2u, 4u}) {
    Status refused = uploads_.append(ticket.upload_id, offset, bytesOf("def"));
    ASSERT_FALSE(refused.ok()) << offset;
    EXPECT_EQ(refused.error(), "upload piece at byte " + std::to_string(offset) +
                                   " does not follow the 3 bytes received so far");
  }
  EXPECT_EQ(uploads_.received(ticket.upload_id), 3u);
  EXPECT_EQ(readText(ticket.pending_path), "abc");
}

TEST_F(PendingUploadsTest, ADirectWritersBytesAreSavedOnceTaken) {
  const UploadTicket ticket = begin();
  auto writer = uploads_.directWriter(ticket.upload_id);
  ASSERT_TRUE(writer.ok()) << writer.error();
  const std::string bytes = std::string("\x1a\x45\xdf\xa3\0", 5) + std::string(5000, 'w');
  ASSERT_EQ(::write(writer->get(), bytes.data(), bytes.size()), ssize_t(bytes.size()));
  ASSERT_TRUE(writer->close().ok());
  const RecordingMetadata meta = makeMeta("id-d", "Direct", "2026-03-01T10:00:00.000Z", {});
  auto early = uploads_.finish(ticket.upload_id, folder(), meta);
  ASSERT_FALSE(early.ok()) << "bytes nobody counted are not taken silently";
  ASSERT_TRUE(uploads_.takeDirectlyWritten(ticket.upload_id).ok());
  auto saved = uploads_.finish(ticket.upload_id, folder(), meta);
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_EQ(readText(saved->file_path), bytes);
}

TEST_F(PendingUploadsTest, AReleasedUploadIsRecoveredAtTheNextListing) {
  const UploadTicket ticket = begin();
  append(ticket, std::string(2000, 'r'));
  EXPECT_TRUE(uploads_.recoverAbandoned(folder())->empty()) << "open uploads are not taken";
  ASSERT_TRUE(uploads_.release(ticket.upload_id).ok());
  EXPECT_TRUE(std::filesystem::exists(ticket.pending_path));
  auto recovered = uploads_.recoverAbandoned(folder());
  ASSERT_TRUE(recovered.ok()) << recovered.error();
  EXPECT_EQ(recovered->size(), 1u);
  EXPECT_FALSE(uploads_.release(ticket.upload_id).ok());
}

TEST_F(PendingUploadsTest, UnknownUploadIsRefusedEverywhere) {
  EXPECT_EQ(uploads_.append("nope", 0, bytesOf("x")).error(), "unknown upload");
  EXPECT_EQ(uploads_.finish("nope", folder(), makeMeta("a", "A")).error(), "unknown upload");
  EXPECT_EQ(uploads_.abort("nope").error(), "unknown upload");
  EXPECT_EQ(uploads_.directWriter("nope").error(), "unknown upload");
  EXPECT_EQ(uploads_.takeDirectlyWritten("nope").error(), "unknown upload");
  EXPECT_EQ(uploads_.release("nope").error(), "unknown upload");
  EXPECT_EQ(uploads_.received("nope"), 0u);
}

TEST_F(PendingUploadsTest, AbortRemovesThePendingFileAndForgetsTheUpload) {
  const UploadTicket ticket = begin();
  append(ticket, "abc");
  ASSERT_TRUE(uploads_.abort(ticket.upload_id).ok());
  EXPECT_FALSE(std::filesystem::exists(ticket.pending_path));
  EXPECT_EQ(uploads_.abort(ticket.upload_id).error(), "unknown upload");
}

TEST_F(PendingUploadsTest, FinishTakesAFreeNameAndNeverOverwrites) {
  ASSERT_TRUE(saveRecording(folder(), makeMeta("old", "Demo"), bytesOf("old bytes")).ok());
  const UploadTicket ticket = begin();
  append(ticket, "new bytes");
  auto finished = uploads_.finish(ticket.upload_id, folder(), makeMeta("new", "Demo"));
  ASSERT_TRUE(finished.ok()) << finished.error();
  EXPECT_EQ(finished->file_name, "Demo (1).webm");
  EXPECT_EQ(readText(inFolder("Demo.webm")), "old bytes");
  EXPECT_EQ(readText(inFolder("Demo (1).webm")), "new bytes");
}

TEST_F(PendingUploadsTest, TheMoveRefusesAnExistingTarget) {
  std::filesystem::create_directories(folder());
  writeText(inFolder("from"), "from");
  writeText(inFolder("to"), "to");
  EXPECT_EQ(renameWithoutReplacing(inFolder("from"), inFolder("to")).error(), "File exists");
  EXPECT_EQ(readText(inFolder("from")), "from");
  EXPECT_EQ(readText(inFolder("to")), "to");
}

TEST_F(PendingUploadsTest, FinishInAnotherFolderIsRefusedAndCanBeRetried) {
  const UploadTicket ticket = begin();
  append(ticket, "bytes");
  const std::string other = (root_ / "Other").string();
  EXPECT_EQ(uploads_.finish(ticket.upload_id, other, makeMeta("a", "A")).error(),
            "upload " + ticket.upload_id + " was started for the folder " + folder());
  EXPECT_FALSE(std::filesystem::exists(other));
  EXPECT_EQ(readText(ticket.pending_path), "bytes");

  auto finished = uploads_.finish(ticket.upload_id, folder(), makeMeta("a", "A"));
  ASSERT_TRUE(finished.ok()) << finished.error();
  EXPECT_EQ(readText(finished->file_path), "bytes");
}

TEST_F(PendingUploadsTest, FailureAfterTheMoveLeavesTheFileUnlistedAndEndsTheUpload) {
  std::filesystem::create_directories(folder());
  writeText(indexPath(), "not json");
  const UploadTicket ticket = begin();
  append(ticket, "bytes");
  auto finished = uploads_.finish(ticket.upload_id, folder(), makeMeta("a", "A"));
  ASSERT_FALSE(finished.ok());
  EXPECT_TRUE(finished.error().starts_with("parse error at line 1, column 2")) << finished.error();
  EXPECT_EQ(readText(inFolder("A.webm")), "bytes");
  EXPECT_EQ(readText(indexPath()), "not json");
  EXPECT_FALSE(std::filesystem::exists(ticket.pending_path));
  EXPECT_EQ(uploads_.abort(ticket.upload_id).error(), "unknown upload");
}

TEST_F(PendingUploadsTest, FailedWriteIsCutOffSoTheSamePieceCanBeResent) {
  const UploadTicket ticket = begin();
  append(ticket, "abc");
  {
    testing::FileSizeLimit limit(5);
    EXPECT_EQ(uploads_.append(ticket.upload_id, 3, bytesOf("defgh")).error(), "File too large");
  }
  EXPECT_EQ(uploads_.received(ticket.upload_id), 3u);
  EXPECT_EQ(readText(ticket.pending_path), "abc");
  append(ticket, "defgh");
  EXPECT_EQ(readText(ticket.pending_path), "abcdefgh");
}

}  // namespace
}  // namespace kavio::store
