/*
 * Wraps a video encoder, an optional audio encoder and a WebM muxer around one owned file
 * descriptor. open builds them in a fixed order: encoders, then the muxer on the descriptor, a
 * stream per encoder, and the header. writeVideo and writeAudio hand encoded packets to the muxer
 * through writePacket, which records any write failure. finish drains both encoders, ends the
 * muxer and closes the file, and failure() later turns the muxer's errno into a reason for the
 * user.
 */
#include "recording/recording_writer.h"

#include <cerrno>

namespace kavio::recording {

Result<std::unique_ptr<RecordingWriter>> RecordingWriter::open(store::FileDescriptor file,
                                                               const WriterSettings& settings,
                                                               OpenFailure& failedAt) {
  // Until the encoders are open, any error is reported as an encoder failure.
  failedAt = OpenFailure::encoder;
  std::unique_ptr<RecordingWriter> writer(new RecordingWriter());
  writer->file_ = std::move(file);
  auto video = codec::openSoftwareVideoEncoder(settings.video);
  if (!video) return std::move(video).takeError();
  writer->video_ = std::move(*video);
  if (settings.audio) {
    // The audio encoder is fixed at 48 kHz stereo; only the bit rate comes from the settings.
    auto audio = codec::AudioEncoder::open({48000, 2, settings.audio_bits_per_second});
    if (!audio) return std::move(audio).takeError();
    writer->audio_ = std::move(*audio);
  }
  // From here on the muxer open, stream setup and header write all report a file failure,
  // including addStream errors.
  failedAt = OpenFailure::file;
  auto muxer = codec::WebmMuxer::open(writer->file_.get());
  if (!muxer) return std::move(muxer).takeError();
  writer->muxer_ = std::move(*muxer);
  auto videoStream = writer->muxer_->addStream(*writer->video_);
  if (!videoStream) return std::move(videoStream).takeError();
  writer->video_stream_ = *videoStream;
  // Without audio, audio_stream_ keeps its -1 and no audio stream is added.
  if (writer->audio_) {
    auto audioStream = writer->muxer_->addStream(*writer->audio_);
    if (!audioStream) return std::move(audioStream).takeError();
    writer->audio_stream_ = *audioStream;
  }
  if (Status begun = writer->muxer_->begin(); !begun) return std::move(begun).takeError();
  return writer;
}

Status RecordingWriter::writePacket(int stream, AVPacket& packet) {
  Status written = muxer_->write(stream, packet);
  // failed_ stays set, so failure() reports "other" even when the muxer has no errno to give.
  if (!written) failed_ = true;
  return written;
}

Status RecordingWriter::writeVideo(const AVFrame& frame) {
  Status encoded = video_->encode(&frame, [&](AVPacket& packet) { return writePacket(video_stream_, packet); });
  // frames_ counts only frames whose encode call, including any packet writes it triggered,
  // succeeded.
  if (encoded) ++frames_;
  return encoded;
}

Status RecordingWriter::writeAudio(std::span<const float> samples) {
  // No audio encoder or no samples is not an error.
  if (!audio_ || samples.empty()) return done();
  return audio_->encode(samples, [&](AVPacket& packet) { return writePacket(audio_stream_, packet); });
}

Status RecordingWriter::finish() {
  // A second finish is a no-op, so the file is never closed twice.
  if (finished_) return done();
  finished_ = true;
  // A null frame asks the video encoder to flush its buffered packets.
  Status drained = video_->encode(nullptr, [&](AVPacket& packet) { return writePacket(video_stream_, packet); });
  if (drained && audio_) drained = audio_->finish([&](AVPacket& packet) { return writePacket(audio_stream_, packet); });
  if (drained) drained = muxer_->end();
  // The file is closed even when draining failed; a drain error is returned in preference to a
  // close error.
  Status closed = file_.close();
  if (!drained) return drained;
  return closed;
}

WriteFailure RecordingWriter::failure() const {
  const int writeError = muxer_->writeError();
  // Out of space and over quota both count as a full disk.
  if (writeError == ENOSPC || writeError == EDQUOT) return WriteFailure::diskFull;
  if (writeError != 0) return WriteFailure::fileWrite;
  return failed_ ? WriteFailure::other : WriteFailure::none;
}

}  // namespace kavio::recording
