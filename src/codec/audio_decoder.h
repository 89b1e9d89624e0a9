#pragma once
// The sound of a media file as interleaved float samples at 48 kHz, read by
// sample position: a read that follows the last one decodes on, any other
// seeks just before it (so the codec settles) and drops what comes early.
// Where the file has no sound (before its first or after its last packet)
// a read gives silence, so the positions always line up with the picture.
//
// Threading: a decoder belongs to one thread at a time.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "codec/av_handles.h"
#include "lib/core/result.h"

namespace kavio::codec {

class AudioDecoder {
 public:
  static constexpr int kSampleRate = 48000;

  // Opens the file's best audio stream, mixed to `channels` (1 or 2; 0
  // keeps the file's own count, two at most); nullopt when the file has no
  // audio stream at all.
  static Result<std::optional<std::unique_ptr<AudioDecoder>>> open(const std::filesystem::path& file,
                                                                   int channels = 0);
  ~AudioDecoder();
  AudioDecoder(const AudioDecoder&) = delete;
  AudioDecoder& operator=(const AudioDecoder&) = delete;

  int channels() const { return channels_; }

  // Appends the samples from position `from` up to `to` (per channel, at
  // 48 kHz) to `out`, channels interleaved.
  Status read(std::int64_t from, std::int64_t to, std::vector<float>& out);

 private:
  struct Parts;
  AudioDecoder(std::unique_ptr<Parts> parts, int channels);
  Status seekBefore(std::int64_t position);
  // Decodes the next frame into held_, starting at held_start_; false at the end.
  Result<bool> decodeNext();

  std::unique_ptr<Parts> parts_;
  int channels_;
  // Decoded samples not yet read, and the position of the first of them.
  std::vector<float> held_;
  std::int64_t held_start_ = 0;
  // Where the next decoded frame starts, once known after a seek.
  std::optional<std::int64_t> next_position_;
  bool ended_ = false;
};

}  // namespace kavio::codec
