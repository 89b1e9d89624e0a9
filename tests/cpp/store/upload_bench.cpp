// Measures the binary upload path (PendingUploads: begin, 16 MiB appends,
// finish) against a plain copy of the same bytes into one new file.
// Usage: kavio_store_bench [MiB, default 1024] [scratch folder, default /tmp]
// Prints its figures as `name: value` lines.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "lib/store/pending_uploads.h"
#include "lib/store/posix_file.h"

namespace {

using kavio::store::FileDescriptor;
using Clock = std::chrono::steady_clock;

// 16 shifted left by 20 bits, i.e. 16 MiB per append.
constexpr std::size_t kPieceBytes = 16u << 20;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Exits at once on any failure, so figures are printed only when both paths ran to the end.
[[noreturn]] void failWith(const std::string& what) {
  std::fprintf(stderr, "kavio_store_bench: %s\n", what.c_str());
  std::exit(1);
}

// Baseline: one new file written piece by piece at increasing offsets and then closed, all inside
// the timed span.
double plainCopy(const std::filesystem::path& path, const std::vector<std::uint8_t>& piece, std::size_t pieces) {
  const auto start = Clock::now();
  auto file = kavio::store::createNewFile(path, 0600);
  if (!file) failWith(file.error());
  for (std::size_t index = 0; index < pieces; ++index) {
    auto written = kavio::store::writeAllAt(*file, index * piece.size(), piece);
    if (!written) failWith(written.error());
  }
  if (auto closed = file->close(); !closed) failWith(closed.error());
  return secondsSince(start);
}

// Times the whole upload path from begin through finish; savedPath receives the final file's
// location.
double upload(const std::string& folder, const std::vector<std::uint8_t>& piece, std::size_t pieces,
              std::filesystem::path& savedPath) {
  const auto start = Clock::now();
  kavio::store::PendingUploads uploads;
  auto ticket = uploads.begin(folder, "Bench", {}, "bench");
  if (!ticket) failWith(ticket.error());
  for (std::size_t index = 0; index < pieces; ++index) {
    // Each append goes one piece further, e.g. the third piece starts at 32 MiB.
    auto appended = uploads.append(ticket->upload_id, index * piece.size(), piece);
    if (!appended) failWith(appended.error());
  }
  kavio::store::RecordingMetadata meta{"bench", "Bench", "00:01", "1.0", "2026-01-01T00:00:00.000Z", {}};
  auto saved = uploads.finish(ticket->upload_id, folder, meta);
  if (!saved) failWith(saved.error());
  savedPath = saved->entry.file_path;
  return secondsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
  // strtoull gives 0 for text that is not a number, which the piece check below turns into an
  // error.
  const std::size_t mebibytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1024;
  const std::filesystem::path scratch = argc > 2 ? argv[2] : std::filesystem::temp_directory_path();
  // Only whole pieces are written: asking for 40 MiB gives 2 pieces and the last 8 MiB are
  // dropped.
  const std::size_t pieces = (mebibytes << 20) / kPieceBytes;
  if (pieces == 0) failWith("size must be at least 16 MiB");

  std::vector<std::uint8_t> piece(kPieceBytes);
  // Fills the piece with a repeating byte pattern rather than zeros, keeping only the low 8 bits
  // of index times 131.
  for (std::size_t index = 0; index < piece.size(); ++index) piece[index] = static_cast<std::uint8_t>(index * 131);

  const std::filesystem::path folder = scratch / "kavio-store-bench";
  // Starts each run from an empty folder.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);

  // The copy runs first and the upload second, both in the same folder.
  const double copySeconds = plainCopy(folder / "plain-copy.webm", piece, pieces);
  std::filesystem::path savedPath;
  const double uploadSeconds = upload(folder.string(), piece, pieces, savedPath);
  // Counts the bytes actually written, which can be less than the size asked for.
  const double totalMebibytes = static_cast<double>(pieces * kPieceBytes) / (1 << 20);
  std::filesystem::remove_all(folder);

  std::printf("bytes_mib: %.0f\n", totalMebibytes);
  std::printf("piece_mib: %zu\n", kPieceBytes >> 20);
  std::printf("plain_copy_seconds: %.3f\n", copySeconds);
  std::printf("pending_upload_seconds: %.3f\n", uploadSeconds);
  std::printf("plain_copy_mib_per_s: %.1f\n", totalMebibytes / copySeconds);
  std::printf("pending_upload_mib_per_s: %.1f\n", totalMebibytes / uploadSeconds);
  // A ratio above 1.00 means the upload path took longer than the plain copy.
  std::printf("upload_to_copy_time_ratio: %.2f\n", uploadSeconds / copySeconds);
  return 0;
}
