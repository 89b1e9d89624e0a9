/*
 * Writes encoded packets as WebM into a caller's file descriptor through a custom AVIO context.
 * The context's callback writeToFile loops over write() and counts the bytes. The required order
 * is open, then addStream for each stream, then begin, any number of write calls, and end. After
 * each call that succeeds, markWhole records the byte count. After a failure, cutOffPartialWrite
 * truncates the file back to that count, and writeFailureOr turns the recorded errno into the
 * error text.
 */
#include "codec/webm_muxer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

extern "C" {
#include <libavutil/mem.h>
#include <libavutil/opt.h>
}

namespace kavio::codec {
namespace {
// This is how many bytes AVIO collects before calling writeToFile. Flushing per packet can hand
// them over sooner.
constexpr int kIoBufferSize = 64 * 1024;
}

// The starting position is taken from the descriptor. lseek gives -1 on a pipe or socket, and that
// disables truncation.
WebmMuxer::WebmMuxer(int fd) : fd_(fd), start_offset_(::lseek(fd, 0, SEEK_CUR)) {}

// Once pb exists, the buffer is freed through pb->buffer rather than io_buffer_, because AVIO may
// have swapped it. Before that, io_buffer_ is freed on its own.
WebmMuxer::~WebmMuxer() {
  if (format_) {
    if (format_->pb) {
      av_freep(&format_->pb->buffer);
      avio_context_free(&format_->pb);
    } else {
      av_free(io_buffer_);
    }
    avformat_free_context(format_);
  }
}

// Short writes are continued and EINTR is retried. A write that returns 0 is recorded as ENOSPC.
// Returning an AVERROR makes AVIO set pb->error, which the callers check.
int WebmMuxer::writeToFile(void* opaque, std::uint8_t* bytes, int size) {
  auto* self = static_cast<WebmMuxer*>(opaque);
  int left = size;
  while (left > 0) {
    ssize_t wrote = ::write(self->fd_, bytes + (size - left), static_cast<std::size_t>(left));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      self->write_errno_ = wrote < 0 ? errno : ENOSPC;
      return AVERROR(self->write_errno_);
    }
    left -= static_cast<int>(wrote);
    self->bytes_written_ += static_cast<std::uint64_t>(wrote);
  }
  return size;
}

// Cuts the file at start_offset_ plus whole_bytes_. For example, a muxer that started at 4096 with
// 10000 whole bytes cuts at 14096. The counter is moved back only if both the truncate and the
// seek succeed.
void WebmMuxer::cutOffPartialWrite() {
  if (start_offset_ < 0 || whole_bytes_ == bytes_written_) return;
  const off_t whole = start_offset_ + static_cast<off_t>(whole_bytes_);
  if (::ftruncate(fd_, whole) == 0 && ::lseek(fd_, whole, SEEK_SET) == whole) bytes_written_ = whole_bytes_;
}

// A recorded file error takes precedence over FFmpeg's code: ENOSPC becomes a plain sentence, and
// any other errno gets strerror.
std::string WebmMuxer::writeFailureOr(const std::string& what, int code) const {
  if (write_errno_ == ENOSPC) return "The disk is full.";
  if (write_errno_ != 0) return what + ": " + std::strerror(write_errno_);
  return avErrorText(what, code);
}

Result<std::unique_ptr<WebmMuxer>> WebmMuxer::open(int fd, const WebmMuxerSettings& settings) {
  std::unique_ptr<WebmMuxer> muxer(new WebmMuxer(fd));
  const AVOutputFormat* webm = av_guess_format("webm", nullptr, nullptr);
  if (!webm) return fail("This system's FFmpeg has no WebM muxer.");
  if (int allocated = avformat_alloc_output_context2(&muxer->format_, webm, nullptr, nullptr); allocated < 0) {
    return fail(avErrorText("Could not set up the WebM muxer", allocated));
  }
  muxer->io_buffer_ = static_cast<std::uint8_t*>(av_malloc(kIoBufferSize));
  if (!muxer->io_buffer_) return fail("Could not allocate the WebM muxer's buffer.");
  AVIOContext* io = avio_alloc_context(muxer->io_buffer_, kIoBufferSize, 1, muxer.get(), nullptr,
                                       &WebmMuxer::writeToFile, nullptr);
  if (!io) return fail("Could not set up the WebM muxer's output.");
  // No seek callback: the muxer writes strictly forward, which is what keeps
  // every closed cluster on disk.
  io->seekable = 0;
  muxer->format_->pb = io;
  muxer->format_->flags |= AVFMT_FLAG_FLUSH_PACKETS;
  // Every stream starts at zero (see write()); a shift of all streams would
  // only move the picture away from the sound.
  muxer->format_->avoid_negative_ts = AVFMT_AVOID_NEG_TS_DISABLED;
  // The setting in milliseconds becomes FFmpeg's microseconds: 500 becomes 500000.
  muxer->format_->max_interleave_delta = std::int64_t{settings.max_interleave_milliseconds} * 1000;
  av_opt_set_int(muxer->format_->priv_data, "cluster_time_limit", settings.cluster_milliseconds, 0);
  // Clusters are cut by time, not by size: a busy screen at a high bitrate
  // still closes one about every second.
  av_opt_set_int(muxer->format_->priv_data, "cluster_size_limit", 64 * 1024 * 1024, 0);
  return muxer;
}

Result<int> WebmMuxer::addStream(const EncodedStream& encoded) {
  if (begun_) return fail("Streams must be added before the WebM header is written.");
  AVStream* stream = avformat_new_stream(format_, nullptr);
  if (!stream) return fail("Could not add a stream to the WebM file.");
  if (int copied = avcodec_parameters_copy(stream->codecpar, &encoded.parameters()); copied < 0) {
    return fail(avErrorText("Could not describe a WebM stream", copied));
  }
  // The source time base is kept apart from the stream's, because writing the header may change
  // stream->time_base. write() converts from the source to whatever the stream ends up with.
  stream->time_base = encoded.timeBase();
  source_time_bases_.push_back(encoded.timeBase());
  // Opus hands out its first packet before zero by its encoder delay. WebM
  // stores that packet at zero and the delay as the track's CodecDelay, which
  // players subtract, so the first real sample plays at zero.
  start_offsets_.push_back(encoded.parameters().codec_type == AVMEDIA_TYPE_AUDIO
                               ? encoded.parameters().initial_padding
                               : 0);
  return static_cast<int>(stream->index);
}

Status WebmMuxer::begin() {
  if (begun_) return fail("The WebM header was already written.");
  if (source_time_bases_.empty()) return fail("A WebM file needs at least one stream.");
  AVDictionary* options = nullptr;
  // This flushes AVIO after every packet, so each closed cluster reaches writeToFile without
  // waiting for the buffer to fill.
  av_dict_set(&options, "flush_packets", "1", 0);
  int written = avformat_write_header(format_, &options);
  av_dict_free(&options);
  if (written < 0) return fail(writeFailureOr("Could not write the WebM header", written));
  avio_flush(format_->pb);
  // AVIO can report a failed write only through pb->error, so the error is checked after the flush
  // as well as the return code.
  if (format_->pb->error < 0) return fail(writeFailureOr("Could not write the WebM header", format_->pb->error));
  markWhole();
  begun_ = true;
  return done();
}

Status WebmMuxer::write(int stream, AVPacket& packet) {
  if (!begun_ || ended_) return fail("The WebM file is not open for packets.");
  if (stream < 0 || stream >= static_cast<int>(source_time_bases_.size())) return fail("No such WebM stream.");
  // The packet's own time base is used when it has one; otherwise the encoder's base recorded by
  // addStream is used.
  const AVRational from = packet.time_base.num ? packet.time_base : source_time_bases_[stream];
  if (const int offset = start_offsets_[stream]) {
    // Converts the delay from samples to packet units. For example, 480 samples at 48000 Hz become
    // 10 ticks in a 1/1000 base.
    const std::int64_t shift = av_rescale_q(offset, AVRational{1, format_->streams[stream]->codecpar->sample_rate}, from);
    if (packet.pts != AV_NOPTS_VALUE) packet.pts += shift;
    if (packet.dts != AV_NOPTS_VALUE) packet.dts += shift;
  }
  av_packet_rescale_ts(&packet, from, format_->streams[stream]->time_base);
  packet.stream_index = stream;
  int written = av_interleaved_write_frame(format_, &packet);
  // A write can succeed at the FFmpeg level while the callback failed, so pb->error overrides the
  // return code.
  if (written >= 0 && format_->pb->error < 0) written = format_->pb->error;
  if (written < 0) {
    cutOffPartialWrite();
    return fail(writeFailureOr("Could not write to the WebM file", written));
  }
  markWhole();
  return done();
}

Status WebmMuxer::end() {
  if (!begun_ || ended_) return fail("The WebM file is not open.");
  // ended_ is set before the trailer is written, so after a failed end the muxer still refuses
  // further packets.
  ended_ = true;
  int written = av_write_trailer(format_);
  if (written >= 0) avio_flush(format_->pb);
  if (written >= 0 && format_->pb->error < 0) written = format_->pb->error;
  if (written < 0) {
    cutOffPartialWrite();
    return fail(writeFailureOr("Could not finish the WebM file", written));
  }
  markWhole();
  return done();
}

}  // namespace kavio::codec
