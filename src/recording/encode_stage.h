#pragma once
// Encodes and writes a recording on a thread of its own, so that grabbing and
// converting the next picture runs on the other core while the encoder works
// on the last one. The worker borrows one of two frames, fills it and hands
// it back with its timestamp; sound goes through the same queue, so packets
// reach the file in the order they were made.
//
// At most two pictures are ever in flight: when both are taken the worker
// waits for one, and the picture it then grabs is the newest the screen has,
// stamped with its own time. The queue never grows without bound.
//
// Threading: every method but the stage's own thread is for one thread (the
// recording worker); the writer is touched only by the stage's thread until
// finish() has joined it.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "codec/av_handles.h"
#include "lib/core/result.h"
#include "recording/recording_writer.h"

namespace kavio::recording {

class EncodeStage {
 public:
  // `frames` are the two frames to take turns with (the writer's size and
  // format). Fails only when the system cannot start a thread.
  static Result<std::unique_ptr<EncodeStage>> start(std::unique_ptr<RecordingWriter> writer,
                                                    std::vector<codec::FrameHandle> frames);
  // Stops the thread once it has written what was queued.
  ~EncodeStage();
  EncodeStage(const EncodeStage&) = delete;
  EncodeStage& operator=(const EncodeStage&) = delete;

  // A frame to fill, waiting while every frame is being encoded; null once a
  // write has failed.
  AVFrame* borrowFrame();
  // Queues a borrowed frame, its pts and picture type set.
  void submitVideo(AVFrame* frame);
  // Gives back a borrowed frame that is not to be written.
  void returnFrame(AVFrame* frame);
  // Queues 48 kHz stereo sound, interleaved.
  void submitAudio(std::vector<float> samples);

  // The first failed write, if any; nothing is written after it.
  bool failed() const;
  Status failure() const;
  WriteFailure failureKind() const;

  // Writes everything queued, then drains the encoders and closes the file;
  // the first failed write, if any, is what it returns.
  Status finish();
  std::int64_t framesWritten() const { return writer_->framesWritten(); }
  std::uint64_t bytesWritten() const { return writer_->bytesWritten(); }

 private:
  struct Job {
    AVFrame* frame = nullptr;  // null: sound
    std::vector<float> samples;
  };

  EncodeStage(std::unique_ptr<RecordingWriter> writer, std::vector<codec::FrameHandle> frames);
  void run();
  void stopThread();

  std::unique_ptr<RecordingWriter> writer_;
  std::vector<codec::FrameHandle> frames_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  std::vector<AVFrame*> free_;
  std::string failure_;  // the first failed write's error
  WriteFailure failure_kind_ = WriteFailure::none;
  bool failed_ = false;
  bool closing_ = false;
  std::thread thread_;
};

}  // namespace kavio::recording
