#pragma once
// The file side of a recording: the video encoder, the Opus encoder when the
// recording has sound, and the WebM muxer writing to the pending file, which
// holds every closed cluster (about a second) as soon as it is closed.
//
// Threading: one thread at a time (the recording worker).
#include <cstdint>
#include <memory>
#include <span>

#include "codec/audio_encoder.h"
#include "codec/video_encoder.h"
#include "codec/webm_muxer.h"
#include "lib/store/posix_file.h"

namespace kavio::recording {

struct WriterSettings {
  codec::VideoEncoderSettings video;
  bool audio = false;
  std::int64_t audio_bits_per_second = 192000;
};

// A full disk and another refused write of the file are told apart from
// the encoders' failures: the user is told the file could not take more.
enum class WriteFailure { none, diskFull, fileWrite, other };

// Which part of opening failed: the encoders, or writing the file's header.
enum class OpenFailure { encoder, file };

class RecordingWriter {
 public:
  // Opens the encoders and writes the file's header to `file` (empty, open
  // for writing), which the writer owns from then on.
  static Result<std::unique_ptr<RecordingWriter>> open(store::FileDescriptor file, const WriterSettings& settings,
                                                       OpenFailure& failedAt);

  // A YUV 4:2:0 frame of the video's size whose pts counts frames.
  Status writeVideo(const AVFrame& frame);
  // 48 kHz stereo, interleaved; ignored when the recording has no sound.
  Status writeAudio(std::span<const float> samples);
  // Drains the encoders, writes the end of the file and closes it.
  Status finish();

  // Why the last write failed; a full disk is told apart from the rest.
  WriteFailure failure() const;
  std::uint64_t bytesWritten() const { return muxer_->bytesWritten(); }
  std::int64_t framesWritten() const { return frames_; }

 private:
  RecordingWriter() = default;
  Status writePacket(int stream, AVPacket& packet);

  store::FileDescriptor file_;
  std::unique_ptr<codec::VideoEncoder> video_;
  std::unique_ptr<codec::AudioEncoder> audio_;
  std::unique_ptr<codec::WebmMuxer> muxer_;
  int video_stream_ = 0;
  int audio_stream_ = -1;
  std::int64_t frames_ = 0;
  bool failed_ = false;
  bool finished_ = false;
};

}  // namespace kavio::recording
