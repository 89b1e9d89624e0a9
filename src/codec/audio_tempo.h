#pragma once
// Plays interleaved float sound faster or slower without changing its pitch
// (libavfilter's atempo), for edits at a speed other than 1.
//
// Threading: one thread at a time.
#include <memory>
#include <span>
#include <vector>

#include "lib/core/result.h"

namespace kavio::codec {

class AudioTempo {
 public:
  // `speed` from 0.25 to 4; sound at 48 kHz with 1 or 2 channels.
  static Result<std::unique_ptr<AudioTempo>> open(double speed, int channels);
  ~AudioTempo();
  AudioTempo(const AudioTempo&) = delete;
  AudioTempo& operator=(const AudioTempo&) = delete;

  // Feeds samples and appends whatever the filter has ready to `out`.
  Status push(std::span<const float> interleaved, std::vector<float>& out);
  // Ends the input and appends the rest.
  Status finish(std::vector<float>& out);

 private:
  struct Graph;
  AudioTempo(std::unique_ptr<Graph> graph, int channels);
  Status drain(std::vector<float>& out);

  std::unique_ptr<Graph> graph_;
  int channels_;
  std::int64_t next_pts_ = 0;
};

}  // namespace kavio::codec
