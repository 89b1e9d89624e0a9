// Two instances of the app on one save folder: separate processes saving,
// listing and recovering at the same time must lose nothing and corrupt
// nothing. Each test forks real processes; a child reports failure through
// its exit status.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "lib/store/index_file.h"
#include "lib/store/pending_recording.h"
#include "lib/store/recordings_store.h"
#include "lib/store/recovery.h"
#include "store_test_support.h"

namespace kavio::store {
namespace {

using testing::bytesOf;
using testing::makeMeta;

// Runs `body` in a child process; its exit status is 0 when it returned true.
pid_t runInChild(const std::function<bool()>& body) {
  // The child gets its own copy of the parent's memory, so references captured by body, such as
  // the fixture, remain usable there.
  const pid_t child = ::fork();
  // _exit skips atexit handlers and stdio flushing, so the child neither runs the test framework's
  // shutdown nor flushes the parent's buffered output a second time.
  if (child == 0) ::_exit(body() ? 0 : 1);
  return child;
}

int exitStatusOf(pid_t child) {
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child killed by a signal reports 128 plus the signal number, e.g. 139 for signal 11, so a
  // crash never reads as success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A child can report only through its exit status, so the reason goes to stderr and false is
// returned for use as return reportFailure(...).
bool reportFailure(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  return false;
}

class StoreConcurrency : public testing::TempFolderTest {};

TEST_F(StoreConcurrency, TwoProcessesSavingAndListingKeepAValidIndexWithEverySave) {
  constexpr int kRounds = 200;
  std::vector<pid_t> children;
  for (const char* process : {"a", "b"}) {
    // The process tag is captured by value, so ids like a-0 and b-0 never clash between the two
    // children.
    children.push_back(runInChild([&, process] {
      for (int round = 0; round < kRounds; ++round) {
        const std::string id = std::string(process) + "-" + std::to_string(round);
        // Both children save under the same display name, so they compete for the same numbered
        // file names.
        auto saved = saveRecording(folder(), makeMeta(id, "Take"), bytesOf("bytes of " + id));
        if (!saved) return reportFailure("save " + id + ": " + saved.error());
        auto listed = listRecordings(folder());
        if (!listed) return reportFailure("list after " + id + ": " + listed.error());
      }
      return true;
    }));
  }
  // Both children are waited for before the index is read.
  for (pid_t child : children) EXPECT_EQ(exitStatusOf(child), 0);

  auto entries = readIndex(folder());
  ASSERT_TRUE(entries.ok()) << entries.error();
  std::set<std::string> ids;
  std::set<std::string> files;
  for (const RecordingEntry& entry : *entries) {
    ids.insert(entry.id);
    files.insert(entry.file_name);
    EXPECT_EQ(testing::readText(entry.file_path), "bytes of " + entry.id);
  }
  // Every save must appear exactly once: 400 entries, 400 distinct ids and 400 distinct file
  // names, each file holding the bytes written for its own id.
  EXPECT_EQ(entries->size(), 2u * kRounds);
  EXPECT_EQ(ids.size(), 2u * kRounds) << "an id is listed twice";
  EXPECT_EQ(files.size(), 2u * kRounds) << "two saves share a file";
}

TEST_F(StoreConcurrency, ARecordingAnotherProcessIsWritingIsNotTakenOver) {
  // Two pipes form a handshake: the writer signals on ready after its first append, then blocks
  // reading go until the parent has tried recovery.
  int ready[2];
  int go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  const pid_t writer = runInChild([&] {
    auto recording = PendingRecording::create(folder(), "Theirs", {});
    if (!recording) return reportFailure(recording.error());
    if (!recording->append(bytesOf(std::string(4096, 'x')))) return reportFailure("append");
    char signal = 'r';
    if (::write(ready[1], &signal, 1) != 1 || ::read(go[0], &signal, 1) != 1) return reportFailure("pipe");
    if (!recording->append(bytesOf(std::string(4096, 'y')))) return reportFailure("append after recovery");
    auto finished = recording->finish(makeMeta("theirs", "Theirs"));
    if (!finished) return reportFailure("finish: " + finished.error());
    // Both appends must be in the file in order, so recovery neither moved nor truncated the
    // recording in progress.
    return testing::readText(finished->entry.file_path) == std::string(4096, 'x') + std::string(4096, 'y');
  });
  char signal = 0;
  ASSERT_EQ(::read(ready[0], &signal, 1), 1);

  // Runs while the writer holds its recording open between appends; nothing may be recovered from
  // it.
  auto recovered = recoverAbandoned(folder());
  ASSERT_TRUE(recovered.ok()) << recovered.error();
  EXPECT_TRUE(recovered->empty()) << "another process's recording in progress was taken over";
  ASSERT_EQ(::write(go[1], &signal, 1), 1);
  EXPECT_EQ(exitStatusOf(writer), 0);

  auto listed = listRecordings(folder());
  ASSERT_TRUE(listed.ok()) << listed.error();
  // Only the writer's finished recording is listed.
  ASSERT_EQ(listed->size(), 1u);
  EXPECT_EQ(listed->front().id, "theirs");
}

}  // namespace
}  // namespace kavio::store
