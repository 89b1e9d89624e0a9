// The Opus encoder cuts whatever amounts it is given into 20 ms frames and
// keeps its timestamps counting samples, with no gap and no overlap.
#include <vector>

#include <gtest/gtest.h>

#include "codec/audio_encoder.h"

namespace kavio::codec {
namespace {

TEST(AudioEncoder, PacketsFollowEachOtherWhateverTheInputPieces) {
  struct Case {
    const char* what;
    std::vector<int> pieces;  // samples per channel per call
  };
  const Case cases[] = {
      {"one second at once", {48000}},
      {"odd pieces", {1, 959, 961, 479, 10000, 35600}},
      {"device-sized pieces", std::vector<int>(100, 480)},
  };
  for (const Case& c : cases) {
    auto encoder = AudioEncoder::open({});
    ASSERT_TRUE(encoder) << encoder.error();
    std::vector<std::int64_t> starts;
    std::vector<std::int64_t> durations;
    auto collect = [&](AVPacket& packet) {
      starts.push_back(packet.pts);
      durations.push_back(packet.duration);
      EXPECT_EQ(packet.time_base.den, 48000);
      return done();
    };
    int total = 0;
    for (int samples : c.pieces) {
      std::vector<float> silence(static_cast<std::size_t>(samples) * 2, 0.0f);
      ASSERT_TRUE((*encoder)->encode(silence, collect)) << c.what;
      total += samples;
    }
    EXPECT_EQ((*encoder)->samplesQueued(), total) << c.what;
    ASSERT_TRUE((*encoder)->finish(collect)) << c.what;
    ASSERT_FALSE(starts.empty());
    for (std::size_t index = 1; index < starts.size(); ++index) {
      EXPECT_EQ(starts[index], starts[index - 1] + durations[index - 1]) << c.what << " packet " << index;
    }
    // Every sample given is covered, padded up to a whole frame.
    const std::int64_t covered = starts.back() + durations.back() - starts.front();
    EXPECT_GE(covered, total) << c.what;
    EXPECT_LT(covered, total + 960 * 2) << c.what;
  }
}

TEST(AudioEncoder, RefusesLayoutsItCannotCarry) {
  EXPECT_FALSE(AudioEncoder::open({.channels = 3}));
  EXPECT_FALSE(AudioEncoder::open({.sample_rate = 44100}));
}

TEST(AudioEncoder, NothingMoreAfterTheEnd) {
  auto encoder = AudioEncoder::open({.channels = 1});
  ASSERT_TRUE(encoder);
  auto ignore = [](AVPacket&) { return done(); };
  ASSERT_TRUE((*encoder)->finish(ignore));
  std::vector<float> samples(960, 0.0f);
  EXPECT_FALSE((*encoder)->encode(samples, ignore));
}

}  // namespace
}  // namespace kavio::codec
