// The rewrite of browser-recorded WebM files: real inputs (Chromium's
// MediaRecorder, ffmpeg's live WebM) judged by ffprobe and by libwebm's own
// parser, plus the inputs that must be left byte for byte as they were.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <webm/callback.h>
#include <webm/file_reader.h>
#include <webm/webm_parser.h>

#include "lib/media/webm_finalize.h"
#include "media/media_test_support.h"
#include "store/store_test_support.h"

namespace kavio::media {
namespace {

namespace fs = std::filesystem;
using namespace kavio::media::testing;
using kavio::store::testing::readText;
using kavio::store::testing::writeText;

// Reads the rewritten file's cues and checks each against the bytes it
// points at: a Cluster there, and a keyframe SimpleBlock of the cue's track
// with the cue's time at the relative position.
class CueReader : public webm::Callback {
 public:
  // File offset where the Segment's payload begins. Cue cluster positions count from here.
  std::uint64_t segment_body = 0;
  std::vector<webm::CuePoint> cues;

  webm::Status OnSegmentBegin(const webm::ElementMetadata& element, webm::Action* action) override {
    // The payload starts right after the element's id and size header.
    segment_body = element.position + element.header_size;
    *action = webm::Action::kRead;
    return webm::Status(webm::Status::kOkCompleted);
  }
  webm::Status OnClusterBegin(const webm::ElementMetadata&, const webm::Cluster&, webm::Action* action) override {
    *action = webm::Action::kSkip;
    return webm::Status(webm::Status::kOkCompleted);
  }
  webm::Status OnCuePoint(const webm::ElementMetadata&, const webm::CuePoint& cue) override {
    cues.push_back(cue);
    return webm::Status(webm::Status::kOkCompleted);
  }
};

CueReader readCues(const fs::path& file) {
  CueReader reader;
  webm::FileReader input(std::fopen(file.c_str(), "rb"));
  webm::WebmParser parser;
  // completed_ok requires the parser to get through the whole file without an error or an
  // incomplete element.
  EXPECT_TRUE(parser.Feed(&reader, &input).completed_ok());
  return reader;
}

std::uint64_t bigEndianAt(const std::string& bytes, std::uint64_t at, int count) {
  std::uint64_t value = 0;
  // Reads `count` bytes as a big-endian unsigned number, so 1F 43 B6 75 gives 0x1F43B675. at()
  // throws if the read runs past the end.
  for (int index = 0; index < count; ++index) value = value << 8 | static_cast<std::uint8_t>(bytes.at(at + index));
  return value;
}

// Length of the EBML size field starting with `first`.
int sizeFieldLength(std::uint8_t first) {
  // An EBML size field is as long as the position of its first set bit: 0x81 gives 1, 0x40 gives
  // 2, 0x01 gives 8. A zero byte makes the loop stop at 9.
  int length = 1;
  while (length <= 8 && !(first & (0x80 >> (length - 1)))) ++length;
  return length;
}

int videoKeyframes(const fs::path& file) {
  const auto keys = lines(commandOutput("ffprobe -v error -select_streams v -show_entries packet=flags -of csv=p=0 " +
                                        quoted(file)));
  // Counts video packets whose ffprobe flags begin with K, which is compared with the cue count:
  // one cue per video keyframe.
  return static_cast<int>(std::count_if(keys.begin(), keys.end(), [](const std::string& flags) { return flags[0] == 'K'; }));
}

struct RecordingInput {
  const char* name;
  std::function<void(const fs::path& destination)> make;

  friend void PrintTo(const RecordingInput& input, std::ostream* out) { *out << input.name; }
};

class FinalizeRecordingTest : public store::testing::TempFolderTest,
                              public ::testing::WithParamInterface<RecordingInput> {
 protected:
  fs::path copyOfInput() {
    fs::create_directories(folder());
    // Named like a pending file, as the rewrite meets it in use. make writes a fresh input for
    // each test.
    const fs::path input = inFolder(".mirelo-pending-test.webm");
    GetParam().make(input);
    return input;
  }
};

TEST_P(FinalizeRecordingTest, GainsDurationCuesAndChaptersWithTheSameFrames) {
  const fs::path file = copyOfInput();
  // Precondition: a live WebM without a duration, so a duration found afterwards can only come
  // from the rewrite.
  ASSERT_EQ(probedDuration(file), "N/A") << "the input should be a live WebM";
  const auto packetsBefore = packetList(file);
  const double realEnd = lastPacketEnd(file);
  // The second title has non-ASCII text that must survive byte for byte, and the third mark has an
  // empty id.
  const std::vector<ChapterMark> chapters{{0, "Start", "c1"}, {1250, "Café — démo", "c2"}, {2500, "End", ""}};

  auto finalized = finalizeWebm(file, chapters);
  ASSERT_TRUE(finalized) << finalized.error();

  EXPECT_FALSE(finalized->cut_short);
  EXPECT_EQ(packetList(file), packetsBefore);
  const std::string duration = probedDuration(file);
  ASSERT_NE(duration, "N/A");
  EXPECT_NEAR(std::stod(duration), realEnd, 0.05);
  EXPECT_NEAR(finalized->duration_ms / 1000.0, realEnd, 0.05);

  const auto probed = probedChapters(file);
  ASSERT_EQ(probed.size(), 3u);
  EXPECT_EQ(probed[0], "0.000000,1.250000,Start");
  EXPECT_EQ(probed[1], "1.250000,2.500000,Café — démo");
  // The last chapter runs to the file's own duration, as ffprobe reports it.
  EXPECT_EQ(probed[2].substr(0, probed[2].rfind(',')), "2.500000," + duration);
  EXPECT_EQ(probed[2].substr(probed[2].rfind(',') + 1), "End");

  const CueReader cues = readCues(file);
  EXPECT_EQ(static_cast<int>(cues.cues.size()), videoKeyframes(file));
  const std::string bytes = readText(file);
  for (const webm::CuePoint& cue : cues.cues) {
    ASSERT_EQ(cue.cue_track_positions.size(), 1u);
    const webm::CueTrackPositions& position = cue.cue_track_positions[0].value();
    // cluster_position is relative to the Segment payload, so adding segment_body gives the byte
    // where the Cluster id should be.
    const std::uint64_t cluster = cues.segment_body + position.cluster_position.value();
    ASSERT_EQ(bigEndianAt(bytes, cluster, 4), 0x1F43B675u) << "a cue points at a cluster";
    // The Cluster body starts after its 4-byte id and its size field.
    const std::uint64_t body = cluster + 4 + sizeFieldLength(static_cast<std::uint8_t>(bytes.at(cluster + 4)));
    const std::uint64_t clusterTime = [&] {
      EXPECT_EQ(static_cast<std::uint8_t>(bytes.at(body)), 0xE7) << "the cluster starts with its timecode";
      const int length = sizeFieldLength(static_cast<std::uint8_t>(bytes.at(body + 1)));
      // The size field's marker bit is masked off: a length-1 field 0x82 keeps 0x7F bits and gives
      // 2 value bytes.
      const int valueLength = static_cast<int>(bigEndianAt(bytes, body + 1, length) & ((1ull << (7 * length)) - 1));
      return bigEndianAt(bytes, body + 1 + length, valueLength);
    }();
    // relative_position counts from the start of the Cluster body.
    const std::uint64_t block = body + position.relative_position.value();
    ASSERT_EQ(static_cast<std::uint8_t>(bytes.at(block)), 0xA3) << "a cue points at a SimpleBlock";
    // The block header follows the 0xA3 id and its size field. Its first byte is the track number
    // as a one-byte field, which & 0x7F unwraps.
    const std::uint64_t header = block + 1 + sizeFieldLength(static_cast<std::uint8_t>(bytes.at(block + 1)));
    EXPECT_EQ(static_cast<std::uint8_t>(bytes.at(header)) & 0x7F, position.track.value());
    // The block's time is a signed 16-bit offset from the cluster time.
    const auto relative = static_cast<std::int16_t>(bigEndianAt(bytes, header + 1, 2));
    EXPECT_EQ(clusterTime + relative, cue.time.value());
    EXPECT_TRUE(static_cast<std::uint8_t>(bytes.at(header + 3)) & 0x80) << "the block is a keyframe";
  }
  // The rewrite's temporary file must not be left behind.
  EXPECT_FALSE(fs::exists(finalizingPathFor(file)));
}

TEST_P(FinalizeRecordingTest, CutShortKeepsEveryWholeFrame) {
  const fs::path file = copyOfInput();
  const auto packets = positionedPackets(file);
  // Cut inside the data of a packet about two thirds in, as a crash in the
  // middle of writing a piece would.
  const auto size = fs::file_size(file);
  std::uint64_t cut = 0;
  for (const PositionedPacket& packet : packets) {
    // Takes the first listed packet ending beyond two thirds of the file and cuts 10 bytes short
    // of its end, so that packet is incomplete.
    if (cut == 0 && packet.end > size * 2 / 3) cut = packet.end - 10;
  }
  ASSERT_GT(cut, 0u);
  fs::resize_file(file, cut);

  auto finalized = finalizeWebm(file, {});
  ASSERT_TRUE(finalized) << finalized.error();

  EXPECT_TRUE(finalized->cut_short);
  std::vector<std::string> whole;
  for (const PositionedPacket& packet : packets) {
    // Expected result: exactly the packets whose data ends at or before the cut.
    if (packet.end <= cut) whole.push_back(packet.line);
  }
  EXPECT_EQ(packetList(file), whole);
  EXPECT_NE(probedDuration(file), "N/A");
}

TEST_P(FinalizeRecordingTest, RewritingAgainChangesNothingButTheChapters) {
  const fs::path file = copyOfInput();
  // The first rewrite adds one chapter. The second, with none, must drop it while keeping the
  // frames and duration of the first.
  ASSERT_TRUE(finalizeWebm(file, std::vector<ChapterMark>{{100, "One", "a"}}));
  const auto packets = packetList(file);
  const std::string duration = probedDuration(file);

  ASSERT_TRUE(finalizeWebm(file, {}));

  EXPECT_EQ(packetList(file), packets);
  EXPECT_EQ(probedDuration(file), duration);
  EXPECT_TRUE(probedChapters(file).empty());
}

INSTANTIATE_TEST_SUITE_P(RealRecordings, FinalizeRecordingTest,
                         ::testing::Values(RecordingInput{"ChromiumMediaRecorder",
                                                          [](const fs::path& destination) {
                                                            // The committed recording is copied, so the fixture
                                                            // itself is never rewritten.
                                                            fs::copy_file(chromiumRecording(), destination);
                                                          }},
                                           RecordingInput{"FfmpegLiveWebm", makeFfmpegLiveRecording}),
                         [](const auto& info) { return std::string(info.param.name); });

std::string randomBytes(std::size_t count) {
  // A fixed seed gives the same bytes on every run. Each char keeps the low 8 bits of a 32-bit
  // draw.
  std::mt19937 generator(7);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator());
  return bytes;
}

// The Chromium recording with the byte at `offset` damaged.
std::string withByteChanged(std::size_t offset) {
  std::string bytes = readText(chromiumRecording());
  // XOR flips some bits of the one byte at `offset`; at() throws if the offset is beyond the file.
  bytes.at(offset) = static_cast<char>(bytes.at(offset) ^ 0x5A);
  return bytes;
}

fs::path damagedFixture(const char* name) { return fs::path(KAVIO_MEDIA_FIXTURES) / "damaged" / name; }

struct RefusedInput {
  const char* name;
  std::function<std::string()> bytes;

  friend void PrintTo(const RefusedInput& input, std::ostream* out) { *out << input.name; }
};

class RefusedInputTest : public store::testing::TempFolderTest, public ::testing::WithParamInterface<RefusedInput> {};

TEST_P(RefusedInputTest, LeavesTheFileByteForByte) {
  fs::create_directories(folder());
  const fs::path file = inFolder("input.webm");
  const std::string bytes = GetParam().bytes();
  writeText(file, bytes);

  // Chapters are passed so the refusal comes from the input, not from having nothing to add.
  auto finalized = finalizeWebm(file, std::vector<ChapterMark>{{0, "Start", "c1"}});

  ASSERT_FALSE(finalized);
  // Refused by the scan, not only by the check of the written copy: a copy
  // that fails that check means the rewriter wrote something broken.
  EXPECT_FALSE(finalized.error().starts_with("the rewritten recording")) << finalized.error();
  // EXPECT_TRUE on == keeps a failure from printing both whole binary strings, as EXPECT_EQ would.
  EXPECT_TRUE(readText(file) == bytes) << "the input changed";
  EXPECT_FALSE(fs::exists(finalizingPathFor(file)));
}

INSTANTIATE_TEST_SUITE_P(
    NotRewritable, RefusedInputTest,
    ::testing::Values(
        RefusedInput{"Empty", [] { return std::string(); }},
        RefusedInput{"RandomBytes", [] { return randomBytes(64 * 1024); }},
        RefusedInput{"Text", [] { return std::string("this is not a recording\n"); }},
        RefusedInput{"OnlyTheEbmlHeader", [] { return readText(chromiumRecording()).substr(0, 40); }},
        RefusedInput{"MatroskaOfAnotherDocType",
                     [] {
                       std::string bytes = readText(chromiumRecording());
                       const auto at = bytes.find("webm");
                       // Replaces the first "webm" in the file, which this case takes to be the
                       // document type.
                       bytes.replace(at, 4, "abcd");
                       return bytes;
                     }},
        // A cluster whose id is damaged: with its unknown size nothing says
        // where it ends. Damage in the middle, not a file cut short, so
        // nothing is guessed.
        RefusedInput{"DamagedInTheMiddle",
                     [] {
                       std::string bytes = readText(chromiumRecording());
                       // Searches for the Cluster id from halfway, then zeroes its last byte.
                       const auto cluster = bytes.find("\x1F\x43\xB6\x75", bytes.size() / 2);
                       bytes[cluster + 3] = '\x00';
                       return bytes;
                     }},
        // One damaged size byte makes a block seem to run past the end of the
        // file, like the last block of a recording cut short; the frames after
        // it are whole and must not be cut off.
        RefusedInput{"BlockSizeDamagedBeforeWholeClusters", [] { return withByteChanged(9205); }},
        RefusedInput{"BlockSizeDamagedInTheLastCluster", [] { return withByteChanged(74760); }},
        RefusedInput{"BlockSizeDamagedSixKilobytesBeforeTheEnd", [] { return withByteChanged(95591); }},
        // Found by fuzzing: the rewrite of these did not read back.
        RefusedInput{"SecondTrackListInsideACluster", [] { return readText(damagedFixture("second-track-list.webm")); }},
        RefusedInput{"SecondEbmlHeaderInsideACluster",
                     [] { return readText(damagedFixture("second-ebml-header.webm")); }},
        RefusedInput{"OnlyEbmlHeaderInsideACluster",
                     [] { return readText(damagedFixture("ebml-header-inside-a-cluster.webm")); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FinalizingPath, IsHiddenBesideTheFile) {
  // The temporary name gets a leading dot and a ".finalizing" suffix; a name already starting with
  // a dot gets no second one.
  EXPECT_EQ(finalizingPathFor("/a/Demo.webm"), fs::path("/a/.Demo.webm.finalizing"));
  EXPECT_EQ(finalizingPathFor("/a/.mirelo-pending-x.webm"), fs::path("/a/.mirelo-pending-x.webm.finalizing"));
}

}  // namespace
}  // namespace kavio::media
