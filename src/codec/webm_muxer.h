#pragma once
// Encoded streams into a WebM file that is complete up to its last cluster
// at every moment: the header first, then each cluster (about a second of
// media) as soon as it is closed, never seeking back. A file cut off by a
// crash plays up to its last whole cluster; the recordings store later gives
// it its duration, cues and chapters.
//
// Threading: a muxer belongs to one thread at a time (callers with several
// producing threads hold one lock around it).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

#include "codec/encoded_stream.h"

namespace kavio::codec {

struct WebmMuxerSettings {
  // A cluster is closed after this much media time, and flushed to the file.
  int cluster_milliseconds = 1000;
  // How far apart in time the streams may run before the muxer writes what
  // it holds anyway: bounds both the memory and what a crash can lose when
  // one stream (say, audio) falls behind.
  int max_interleave_milliseconds = 500;
};

class WebmMuxer {
 public:
  // Writes to `fd`, which stays the caller's and must outlive the muxer.
  // Streams are added with addStream before the first packet.
  static Result<std::unique_ptr<WebmMuxer>> open(int fd, const WebmMuxerSettings& settings = {});
  ~WebmMuxer();
  WebmMuxer(const WebmMuxer&) = delete;
  WebmMuxer& operator=(const WebmMuxer&) = delete;

  // Declares a stream; returns its index for write(). Before begin() only.
  Result<int> addStream(const EncodedStream& stream);
  // Writes the header.
  Status begin();
  // Writes one packet of `stream` (timestamps in the packet's time_base, as
  // encoders hand them out). Takes the packet's data.
  Status write(int stream, AVPacket& packet);
  // Writes what is still held and the end of the file. The muxer cannot be
  // used afterwards.
  Status end();

  // Bytes handed to the file so far.
  std::uint64_t bytesWritten() const { return bytes_written_; }
  // The errno of the first failed write to the file (ENOSPC: the disk is
  // full), 0 while every write succeeded.
  int writeError() const { return write_errno_; }

 private:
  explicit WebmMuxer(int fd);
  static int writeToFile(void* opaque, std::uint8_t* bytes, int size);
  std::string writeFailureOr(const std::string& what, int code) const;
  // The muxer hands the file whole clusters only, so after every call that
  // succeeded the file ends on an element boundary. A write that failed
  // part-way is cut back to there: the file then plays to its last whole
  // cluster instead of ending inside one.
  void markWhole() { whole_bytes_ = bytes_written_; }
  void cutOffPartialWrite();

  int fd_;
  AVFormatContext* format_ = nullptr;
  std::uint8_t* io_buffer_ = nullptr;  // owned by format_->pb once it exists
  std::vector<AVRational> source_time_bases_;
  std::vector<int> start_offsets_;  // per stream, in samples
  std::uint64_t bytes_written_ = 0;
  std::uint64_t whole_bytes_ = 0;
  off_t start_offset_ = -1;  // where the muxer began writing; -1 on a stream that cannot seek
  int write_errno_ = 0;
  bool begun_ = false;
  bool ended_ = false;
};

}  // namespace kavio::codec
