#pragma once
// The edit's sound: the kept segments of the recording's sound in list
// order, at the edit's speed with the pitch kept, through the gain envelope
// (base gain, then the fade-in and fade-out on the edit's own clock).
//
// Threading: one thread at a time.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "codec/audio_decoder.h"
#include "codec/audio_tempo.h"
#include "export/edit_timeline.h"

namespace kavio::exporter {

// The gain at edited position p (source seconds into the edit) of an edit
// `total` seconds long: base gain (normalise lifts by 15 %), faded in over
// the first fade_in seconds and out over the last fade_out, within 0 to 1.
double envelopeGain(const SoundSettings& sound, double p, double total);

class EditAudio {
 public:
  // Nothing for a muted edit or a recording without sound: the output then
  // has no sound track at all.
  static Result<std::optional<std::unique_ptr<EditAudio>>> open(const ExportRequest& request,
                                                                const EditTimeline& timeline);

  int channels() const { return decoder_->channels(); }
  // Samples per channel the output has in all.
  std::int64_t total() const { return total_; }

  // Appends the output's samples from where the last call stopped up to
  // position `until` (per channel, at 48 kHz), channels interleaved.
  Status produceUntil(std::int64_t until, std::vector<float>& out);

 private:
  EditAudio(std::unique_ptr<codec::AudioDecoder> decoder, std::unique_ptr<codec::AudioTempo> tempo,
            const ExportRequest& request, const EditTimeline& timeline);
  // Reads the next piece of the segments (before any speed change); false
  // once every segment is read.
  Result<bool> readSegments(std::vector<float>& out);

  std::unique_ptr<codec::AudioDecoder> decoder_;
  std::unique_ptr<codec::AudioTempo> tempo_;
  SoundSettings sound_;
  double speed_;
  double edited_seconds_;
  std::vector<std::pair<std::int64_t, std::int64_t>> ranges_;  // segments in samples
  std::size_t range_ = 0;
  std::int64_t range_position_ = 0;
  bool input_ended_ = false;
  std::vector<float> ready_;  // output samples not yet handed out
  std::int64_t produced_ = 0;
  std::int64_t total_ = 0;
};

}  // namespace kavio::exporter
