/*
 * Builds the export's sound track piece by piece. The constructor turns each kept segment into a
 * range of sample positions. readSegments walks those ranges a tenth of a second at a time through
 * the decoder. produceUntil passes the pieces through the optional tempo stage into a buffer, then
 * hands out exactly the samples up to a requested position with the gain envelope applied. The
 * current range, its read position, the buffer and the count handed out all carry over between
 * calls, so positions must rise from call to call; a position at or below the last one appends
 * nothing.
 */
#include "export/edit_audio.h"

#include <algorithm>
#include <cmath>

namespace kavio::exporter {
namespace {

constexpr int kRate = codec::AudioDecoder::kSampleRate;
constexpr double kNormalizeLift = 1.15;
// Pieces of this many samples go through the speed change at a time.
constexpr std::int64_t kPiece = kRate / 10;

}  // namespace

// The base gain is worked out first, then scaled by each fade. For example, with volume 0.8,
// normalize off and fade_in 2, at p = 0.5 the gain is 0.8 × 0.25 = 0.2. With normalize on, volume
// 0.5 becomes 0.575, and volume 2 becomes 1.
double envelopeGain(const SoundSettings& sound, double p, double total) {
  double gain = sound.normalize ? std::min(1.0, sound.volume * kNormalizeLift) : sound.volume;
  if (sound.fade_in > 0 && p < sound.fade_in) gain *= p / sound.fade_in;
  // With total 10 and fade_out 2, p = 9 halves the gain. The max keeps a p past the end from
  // turning the gain negative.
  if (sound.fade_out > 0 && total - p < sound.fade_out) gain *= std::max(0.0, (total - p) / sound.fade_out);
  return std::clamp(gain, 0.0, 1.0);
}

// total_ uses the same rounding as the frame count, so the track length is round(output seconds ×
// sample rate).
EditAudio::EditAudio(std::unique_ptr<codec::AudioDecoder> decoder, std::unique_ptr<codec::AudioTempo> tempo,
                     const ExportRequest& request, const EditTimeline& timeline)
    : decoder_(std::move(decoder)),
      tempo_(std::move(tempo)),
      sound_(request.sound),
      speed_(timeline.speed()),
      edited_seconds_(timeline.editedSeconds()),
      total_(timeline.countAt(kRate)) {
  for (const Segment& segment : timeline.segments()) {
    // Segment bounds are rounded to whole samples. At 48 kHz, 1.25 s becomes 60000.
    ranges_.emplace_back(std::llround(segment.start * kRate), std::llround(segment.end * kRate));
  }
  // Reading starts at the first range's start, not at sample 0.
  if (!ranges_.empty()) range_position_ = ranges_.front().first;
}

// There are three outcomes: an error, an empty optional (sound muted, or the decoder reports no
// sound), or a ready object.
Result<std::optional<std::unique_ptr<EditAudio>>> EditAudio::open(const ExportRequest& request,
                                                                  const EditTimeline& timeline) {
  using Opened = std::optional<std::unique_ptr<EditAudio>>;
  if (request.sound.muted) return Opened();
  auto decoder = codec::AudioDecoder::open(request.source);
  if (!decoder) return std::move(decoder).takeError();
  if (!*decoder) return Opened();
  std::unique_ptr<codec::AudioTempo> tempo;
  // A tempo stage exists only when the speed is not 1. Otherwise produceUntil copies pieces
  // straight into the buffer.
  if (timeline.speed() != 1) {
    auto opened = codec::AudioTempo::open(timeline.speed(), (**decoder)->channels());
    if (!opened) return std::move(opened).takeError();
    tempo = std::move(*opened);
  }
  return Opened(std::unique_ptr<EditAudio>(new EditAudio(std::move(**decoder), std::move(tempo), request, timeline)));
}

Result<bool> EditAudio::readSegments(std::vector<float>& out) {
  // Skips every range that is already used up and moves to the next one's start. A range that
  // rounded to zero length is skipped the same way.
  while (range_ < ranges_.size() && range_position_ >= ranges_[range_].second) {
    if (++range_ < ranges_.size()) range_position_ = ranges_[range_].first;
  }
  if (range_ >= ranges_.size()) return false;
  // With kPiece at 4800, a range [0, 10000) is read as 0–4800, 4800–9600 and 9600–10000.
  const std::int64_t upTo = std::min(ranges_[range_].second, range_position_ + kPiece);
  if (Status read = decoder_->read(range_position_, upTo, out); !read) return std::move(read).takeError();
  range_position_ = upTo;
  return true;
}

Status EditAudio::produceUntil(std::int64_t until, std::vector<float>& out) {
  // Positions past the track's end are capped at total_.
  until = std::min(until, total_);
  const int channels = decoder_->channels();
  // Reads until the buffer holds enough frames per channel for this call, or until the input runs
  // out.
  while (static_cast<std::int64_t>(ready_.size() / channels) < until - produced_ && !input_ended_) {
    std::vector<float> piece;
    auto more = readSegments(piece);
    if (!more) return std::move(more).takeError();
    if (!*more) {
      input_ended_ = true;
      // At the end of input, the tempo stage flushes what it still holds into the buffer.
      if (tempo_) {
        if (Status finished = tempo_->finish(ready_); !finished) return finished;
      }
      break;
    }
    if (!tempo_) {
      ready_.insert(ready_.end(), piece.begin(), piece.end());
    } else if (Status pushed = tempo_->push(piece, ready_); !pushed) {
      return pushed;
    }
  }
  const std::int64_t wanted = std::max<std::int64_t>(0, until - produced_);
  // The speed change may end a few samples short of the exact length.
  if (static_cast<std::int64_t>(ready_.size() / channels) < wanted) ready_.resize(static_cast<std::size_t>(wanted) * channels, 0.0f);
  const std::size_t first = out.size();
  out.insert(out.end(), ready_.begin(), ready_.begin() + wanted * channels);
  ready_.erase(ready_.begin(), ready_.begin() + wanted * channels);
  for (std::int64_t sample = 0; sample < wanted; ++sample) {
    // p is on the edited, source-second clock that envelopeGain expects. At speed 2, output sample
    // 48000 gives p = 2.0.
    const double p = static_cast<double>(produced_ + sample) / kRate * speed_;
    const auto gain = static_cast<float>(envelopeGain(sound_, p, edited_seconds_));
    for (int channel = 0; channel < channels; ++channel) out[first + sample * channels + channel] *= gain;
  }
  produced_ += wanted;
  return done();
}

}  // namespace kavio::exporter
