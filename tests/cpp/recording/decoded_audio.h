#pragma once
// The sound of a recording as the player hears it: the first audio track
// decoded with libavcodec, its channels averaged, at its own rate.
#include <filesystem>
#include <vector>

namespace kavio::recording::testing {

struct DecodedAudio {
  int sample_rate = 0;
  std::vector<float> samples;  // mono; sample 0 plays at time 0
};

DecodedAudio decodeAudio(const std::filesystem::path& file);

// The time in seconds of the first sample from `from` on whose magnitude
// reaches `threshold`, or a negative number when there is none.
double firstLoudSample(const DecodedAudio& audio, float threshold, double from = 0);

}  // namespace kavio::recording::testing
