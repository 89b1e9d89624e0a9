// Encodes pictures and a tone into WebM the way a recording does and reads
// the file back with FFmpeg's demuxer and decoders.
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codec/audio_encoder.h"
#include "codec/frame_converter.h"
#include "codec/media_reader.h"
#include "codec/video_encoder.h"
#include "codec/webm_muxer.h"
#include "lib/media/webm_finalize.h"
#include "support/file_size_limit.h"

namespace kavio::codec {
namespace {

namespace fs = std::filesystem;
using testing::MediaContents;
using testing::readMedia;
using testing::RgbPixel;

// 320x180 is even in both dimensions, which openSoftwareVideoEncoder requires (see
// RefusesWhatNoEncoderCanDo). At 30 fps, the default 90 frames make a three-second file.
constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr int kFrameRate = 30;

// Frame n is one flat colour from this list, so a decoded frame tells which
// frame it was.
const std::vector<RgbPixel> kPalette = {{230, 40, 40},  {40, 200, 60},  {50, 70, 220}, {240, 220, 40},
                                        {200, 60, 200}, {40, 210, 210}, {250, 250, 250}, {20, 20, 20}};

// Fills a kWidth x kHeight picture, 4 bytes per pixel in B, G, R, A order with alpha opaque. This
// matches PackedOrder::bgra and the kWidth * 4 stride that writeRecording passes to the converter.
std::vector<std::uint8_t> flatPicture(const RgbPixel& colour) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
  for (std::size_t at = 0; at < pixels.size(); at += 4) {
    pixels[at] = static_cast<std::uint8_t>(colour.b);
    pixels[at + 1] = static_cast<std::uint8_t>(colour.g);
    pixels[at + 2] = static_cast<std::uint8_t>(colour.r);
    pixels[at + 3] = 255;
  }
  return pixels;
}

// Closes the descriptor when it goes out of scope, so an ASSERT that returns early still releases
// the file; a negative descriptor from a failed open is left alone.
class FileDescriptorHandle {
 public:
  explicit FileDescriptorHandle(int fd) : fd_(fd) {}
  ~FileDescriptorHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

struct WriteOptions {
  VideoCodec codec = VideoCodec::vp9;
  int frames = 90;
  bool end = true;  // false: stop as a killed process would, without finishing the file
  bool stopAtFailedWrite = false;  // as a recorder does when the file refuses a write
};

// Writes `options.frames` frames (frame n shows kPalette[n / 10 % size]) and
// as much 440 Hz tone, interleaved as a recorder feeds them.
void writeRecording(const fs::path& file, const WriteOptions& options) {
  // O_TRUNC makes a reused path start empty, so sizes and packet counts come from this write
  // alone.
  FileDescriptorHandle fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
  // An ASSERT inside this void helper returns only from the helper, and the calling test then goes
  // on to read whatever file was left.
  ASSERT_GE(fd.get(), 0);
  // keyframe_interval 30 is what the first test relies on when it checks that no run between
  // keyframes reaches 30 frames.
  auto video = openSoftwareVideoEncoder({.codec = options.codec,
                                         .width = kWidth,
                                         .height = kHeight,
                                         .frame_rate = kFrameRate,
                                         .bits_per_second = 1'000'000,
                                         .keyframe_interval = 30});
  ASSERT_TRUE(video) << video.error();
  auto audio = AudioEncoder::open({});
  ASSERT_TRUE(audio) << audio.error();
  auto muxer = WebmMuxer::open(fd.get());
  ASSERT_TRUE(muxer) << muxer.error();
  // Video is added before audio, so readers take stream 0 as video (videoPackets) and stream 1 as
  // audio.
  auto videoStream = (*muxer)->addStream(**video);
  auto audioStream = (*muxer)->addStream(**audio);
  ASSERT_TRUE(videoStream && audioStream);
  // begin() runs after both streams are added; the full-disk test shows that the first failing
  // write surfaces from begin().
  ASSERT_TRUE((*muxer)->begin());

  WebmMuxer& mux = **muxer;
  // The encoders call these for each packet they produce, routing it to its stream in the shared
  // muxer.
  auto toVideo = [&](AVPacket& packet) { return mux.write(*videoStream, packet); };
  auto toAudio = [&](AVPacket& packet) { return mux.write(*audioStream, packet); };
  FrameConverter converter(kWidth, kHeight);
  auto frame = converter.makeOutputFrame();
  ASSERT_TRUE(frame);
  // 48000 / 30 = 1600 stereo samples per frame, so audio keeps pace with video: 90 frames carry
  // 144000 samples, exactly 3 s.
  const int samplesPerFrame = 48000 / kFrameRate;
  std::int64_t sample = 0;
  for (int index = 0; index < options.frames; ++index) {
    // index / 10 % 8 changes colour every ten frames and wraps after eight colours: frame 25 shows
    // kPalette[2], and frame 85 shows kPalette[0] again.
    auto pixels = flatPicture(kPalette[index / 10 % kPalette.size()]);
    ASSERT_TRUE(converter.convert({pixels.data(), kWidth, kHeight, kWidth * 4u, PackedOrder::bgra}, **frame));
    (*frame)->pts = index;
    // With stopAtFailedWrite the helper returns at the first failed write, before any ASSERT on
    // the encode status, so a refused write ends the recording the way a recorder would, without
    // failing the helper.
    if (options.stopAtFailedWrite && mux.writeError() != 0) return;
    Status encoded = (*video)->encode(frame->get(), toVideo);
    if (options.stopAtFailedWrite && mux.writeError() != 0) return;
    ASSERT_TRUE(encoded);
    // Interleaved stereo: 1600 samples x 2 channels = 3200 floats, with the same value in both
    // channels.
    std::vector<float> tone(static_cast<std::size_t>(samplesPerFrame) * 2);
    for (int at = 0; at < samplesPerFrame; ++at, ++sample) {
      // `sample` keeps counting across frames, so the sine wave runs on unbroken from one chunk to
      // the next.
      const float value = 0.3f * static_cast<float>(std::sin(2 * M_PI * 440.0 * sample / 48000.0));
      tone[at * 2] = value;
      tone[at * 2 + 1] = value;
    }
    Status sounded = (*audio)->encode(tone, toAudio);
    if (options.stopAtFailedWrite && mux.writeError() != 0) return;
    ASSERT_TRUE(sounded);
  }
  // With end=false the encoders are never flushed and the muxer never ends, leaving the file as a
  // killed process would.
  if (!options.end) return;
  // A null frame drains the video encoder's buffered packets; both encoders are drained before the
  // muxer ends, so their last packets are still written.
  ASSERT_TRUE((*video)->encode(nullptr, toVideo));
  ASSERT_TRUE((*audio)->finish(toAudio));
  ASSERT_TRUE(mux.end());
}

std::vector<testing::ReadPacket> videoPackets(const MediaContents& contents) {
  std::vector<testing::ReadPacket> video;
  for (const auto& packet : contents.packets) {
    if (packet.stream == 0) video.push_back(packet);
  }
  return video;
}

// Allows 12 per channel for lossy coding and the RGB to YUV to RGB round trip.
bool near(const RgbPixel& a, const RgbPixel& b) {
  return std::abs(a.r - b.r) <= 12 && std::abs(a.g - b.g) <= 12 && std::abs(a.b - b.b) <= 12;
}

class WebmWriting : public ::testing::TestWithParam<VideoCodec> {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kavio-codec-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so it needs the string's writable buffer; each test
    // gets a unique folder, which TearDown removes with its contents.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_P(WebmWriting, EveryFrameComesBackInOrderWithItsTimeAndColour) {
  const fs::path file = folder_ / "recording.webm";
  writeRecording(file, {.codec = GetParam()});
  const MediaContents contents = readMedia(file);
  // gtest builds the streamed message only when the expectation fails, so front() is read only
  // when errors is non-empty.
  EXPECT_TRUE(contents.errors.empty()) << contents.errors.front();
  ASSERT_EQ(contents.streams.size(), 2u);
  EXPECT_EQ(contents.streams[0].codec, GetParam() == VideoCodec::vp9 ? "vp9" : "vp8");
  EXPECT_EQ(contents.streams[0].width, kWidth);
  EXPECT_EQ(contents.streams[0].height, kHeight);
  EXPECT_EQ(contents.streams[1].codec, "opus");
  EXPECT_EQ(contents.streams[1].channels, 2);

  const auto video = videoPackets(contents);
  // 90 encoded frames must come back as 90 video packets once the encoder is drained.
  ASSERT_EQ(video.size(), 90u);
  int sinceKeyframe = 0;
  for (std::size_t index = 0; index < video.size(); ++index) {
    // Allows 1 ms for rounding: frame 1 falls at 33.3 ms, so a pts of 33 or 34 passes.
    EXPECT_NEAR(video[index].pts_ms, index * 1000.0 / kFrameRate, 1.0) << "frame " << index;
    // The counter resets at each keyframe, so with an interval of 30 it never reaches 30.
    sinceKeyframe = video[index].key ? 0 : sinceKeyframe + 1;
    EXPECT_LT(sinceKeyframe, 30) << "frame " << index;
  }
  EXPECT_TRUE(video.front().key);
  ASSERT_EQ(contents.frame_centres.size(), 90u);
  for (std::size_t index = 0; index < contents.frame_centres.size(); ++index) {
    const RgbPixel expected = kPalette[index / 10 % kPalette.size()];
    const RgbPixel got = contents.frame_centres[index];
    EXPECT_TRUE(near(got, expected)) << "frame " << index << ": " << got.r << "," << got.g << "," << got.b;
  }
  // Sound and picture start together: the first Opus packet begins only its
  // encoder delay (6.5 ms) before the first frame.
  std::optional<std::int64_t> firstAudio;
  std::int64_t lastAudio = 0;
  for (const auto& packet : contents.packets) {
    // Packets of stream 1 must have strictly rising times; the first audio packet is only
    // recorded, not compared.
    if (packet.stream != 1) continue;
    if (firstAudio) {
      EXPECT_GT(packet.pts_ms, lastAudio);
    }
    if (!firstAudio) firstAudio = packet.pts_ms;
    lastAudio = packet.pts_ms;
  }
  ASSERT_TRUE(firstAudio);
  // The first audio packet may start up to 7 ms before the first frame (the 6.5 ms encoder delay),
  // and never after it.
  EXPECT_GE(*firstAudio, -7);
  EXPECT_LE(*firstAudio, 0);
  // The last audio packet lies within the final 100 ms of the 3 s tone, so almost all of the sound
  // was written.
  EXPECT_GE(lastAudio, 2900);
}

TEST_P(WebmWriting, AFileLeftUnfinishedKeepsAllButItsLastSecond) {
  const fs::path file = folder_ / "killed.webm";
  // 150 frames without ending, so encoder buffers and the last cluster are never flushed.
  writeRecording(file, {.codec = GetParam(), .frames = 150, .end = false});
  const MediaContents contents = readMedia(file);
  EXPECT_TRUE(contents.errors.empty()) << contents.errors.front();
  const auto video = videoPackets(contents);
  ASSERT_FALSE(video.empty());
  // 150 frames are 5 s; clusters close every second and the streams may run
  // half a second apart before the muxer writes what it holds.
  EXPECT_GE(video.back().pts_ms, 5000 - 1600);
  // Each video packet that survived still decodes to exactly one frame.
  EXPECT_EQ(contents.frame_centres.size(), video.size());
}

TEST_P(WebmWriting, TheStoreCanGiveTheFileItsDurationAndChapters) {
  const fs::path file = folder_ / "finalized.webm";
  writeRecording(file, {.codec = GetParam()});
  const media::ChapterMark chapters[] = {{0, "Intro", "a"}, {2000, "Demo", "b"}};
  // Finalizing rewrites the finished file in place, and the test then reads the same path back.
  auto finalized = media::finalizeWebm(file, chapters);
  ASSERT_TRUE(finalized) << finalized.error();
  // 90 frames at 30 fps is 3000 ms; 80 ms allows for audio running slightly past the last frame.
  EXPECT_NEAR(static_cast<double>(finalized->duration_ms), 3000.0, 80.0);
  EXPECT_FALSE(finalized->cut_short);
  const MediaContents contents = readMedia(file);
  EXPECT_TRUE(contents.errors.empty());
  // Finalizing drops no video packets.
  EXPECT_EQ(videoPackets(contents).size(), 90u);
}

TEST_P(WebmWriting, AWriteRefusedPartWayLeavesAFileThatEndsOnAWholeCluster) {
  const fs::path whole = folder_ / "whole.webm";
  writeRecording(whole, {.codec = GetParam(), .frames = 150});
  const auto fullSize = fs::file_size(whole);
  // Two fifths in lies inside a cluster of a five-second file.
  const auto limit = fullSize * 2 / 5;
  const fs::path file = folder_ / "refused.webm";
  {
    // The limit lasts only for this block, so the file can be sized and read back without it.
    test_support::FileSizeLimit sizeLimit(limit);
    writeRecording(file, {.codec = GetParam(), .frames = 150, .stopAtFailedWrite = true});
  }
  // The file ends strictly below the limit, so no partial write reached it.
  ASSERT_LT(fs::file_size(file), limit) << "the write past the limit failed";
  const MediaContents contents = readMedia(file);
  EXPECT_TRUE(contents.errors.empty()) << contents.errors.front();
  const auto video = videoPackets(contents);
  ASSERT_FALSE(video.empty());
  // Every packet left in the file decodes, so the file does not end in a torn packet.
  EXPECT_EQ(contents.frame_centres.size(), video.size());
}

// Names each instance "vp8" or "vp9" instead of a numeric index.
INSTANTIATE_TEST_SUITE_P(Codecs, WebmWriting, ::testing::Values(VideoCodec::vp8, VideoCodec::vp9),
                         [](const auto& info) { return info.param == VideoCodec::vp9 ? "vp9" : "vp8"; });

TEST(VideoEncoderSettings, RefusesWhatNoEncoderCanDo) {
  struct Case {
    const char* what;
    VideoEncoderSettings settings;
    std::string error;
  };
  // Error texts are matched as substrings; zero height gets the same message as an odd width, so
  // zero counts as not a valid even size.
  const Case cases[] = {
      {"odd width", {.width = 321, .height = 180, .bits_per_second = 1000}, "is not an even size"},
      {"zero height", {.width = 320, .height = 0, .bits_per_second = 1000}, "is not an even size"},
      {"no bitrate", {.width = 320, .height = 180, .bits_per_second = 0}, "bitrate must be positive"},
      {"no frame rate", {.width = 320, .height = 180, .frame_rate = 0, .bits_per_second = 1000}, "frame rate"},
      {"no keyframes", {.width = 320, .height = 180, .bits_per_second = 1000, .keyframe_interval = 0}, "keyframe"},
  };
  for (const Case& c : cases) {
    auto encoder = openSoftwareVideoEncoder(c.settings);
    ASSERT_FALSE(encoder) << c.what;
    EXPECT_NE(encoder.error().find(c.error), std::string::npos) << c.what << ": " << encoder.error();
  }
}

TEST(WebmMuxer, AFullDiskIsNamedAsSuch) {
  // Writes to /dev/full fail with ENOSPC; opening it and adding a stream succeed, so the first
  // write fails in begin().
  FileDescriptorHandle full(::open("/dev/full", O_WRONLY));
  ASSERT_GE(full.get(), 0);
  auto audio = AudioEncoder::open({});
  ASSERT_TRUE(audio);
  auto muxer = WebmMuxer::open(full.get());
  ASSERT_TRUE(muxer);
  ASSERT_TRUE((*muxer)->addStream(**audio));
  Status begun = (*muxer)->begin();
  ASSERT_FALSE(begun);
  // The muxer turns the failed write into this exact sentence.
  EXPECT_EQ(begun.error(), "The disk is full.");
}

TEST(FrameConverter, RefusesPicturesThatDoNotFit) {
  FrameConverter converter(64, 36);
  auto frame = converter.makeOutputFrame();
  ASSERT_TRUE(frame);
  std::vector<std::uint8_t> pixels(64 * 36 * 4);
  // Refused in turn: null pixels, a 100-byte stride shorter than the 64 * 4 = 256 a row needs, and
  // a converter built for 32x18 given a 64x36 picture.
  EXPECT_FALSE(converter.convert({nullptr, 64, 36, 256, PackedOrder::bgra}, **frame));
  EXPECT_FALSE(converter.convert({pixels.data(), 64, 36, 100, PackedOrder::bgra}, **frame));
  FrameConverter other(32, 18);
  EXPECT_FALSE(other.convert({pixels.data(), 64, 36, 256, PackedOrder::bgra}, **frame));
  // The same frame still converts correctly after the three refusals, so a refused call leaves
  // converter and frame usable.
  EXPECT_TRUE(converter.convert({pixels.data(), 64, 36, 256, PackedOrder::bgra}, **frame));
}

}  // namespace
}  // namespace kavio::codec
