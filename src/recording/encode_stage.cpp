/*
 * Runs a thread that takes queued jobs in order and writes each through the writer: a job with a
 * frame goes to writeVideo, one without to writeAudio. After the first failed write, later jobs
 * are still taken but not written, and borrowFrame returns null. finish() stops the thread, which
 * empties the queue first, and then closes the writer.
 */
#include "recording/encode_stage.h"

#include <system_error>

namespace kavio::recording {

EncodeStage::EncodeStage(std::unique_ptr<RecordingWriter> writer, std::vector<codec::FrameHandle> frames)
    : writer_(std::move(writer)), frames_(std::move(frames)) {
  // frames_ owns the frames; free_ only points at them, so they live as long as the stage.
  for (auto& frame : frames_) free_.push_back(frame.get());
}

Result<std::unique_ptr<EncodeStage>> EncodeStage::start(std::unique_ptr<RecordingWriter> writer,
                                                        std::vector<codec::FrameHandle> frames) {
  std::unique_ptr<EncodeStage> stage(new EncodeStage(std::move(writer), std::move(frames)));
  try {
    // The thread keeps a raw pointer to the stage; moving the unique_ptr out does not move the
    // object, so the pointer stays valid.
    stage->thread_ = std::thread([self = stage.get()] { self->run(); });
  } catch (const std::system_error& failure) {
    return fail(std::string("cannot start the encoding thread: ") + failure.what());
  }
  return stage;
}

EncodeStage::~EncodeStage() { stopThread(); }

void EncodeStage::stopThread() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  // run() returns only once closing_ is set and jobs_ is empty, so the join waits for every queued
  // job.
  if (thread_.joinable()) thread_.join();
}

AVFrame* EncodeStage::borrowFrame() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return failed_ || !free_.empty(); });
  if (failed_) return nullptr;
  AVFrame* frame = free_.back();
  free_.pop_back();
  return frame;
}

void EncodeStage::submitVideo(AVFrame* frame) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(Job{frame, {}});
  }
  changed_.notify_all();
}

void EncodeStage::returnFrame(AVFrame* frame) {
  {
    std::lock_guard lock(mutex_);
    free_.push_back(frame);
  }
  changed_.notify_all();
}

void EncodeStage::submitAudio(std::vector<float> samples) {
  if (samples.empty()) return;
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(Job{nullptr, std::move(samples)});
  }
  changed_.notify_all();
}

bool EncodeStage::failed() const {
  std::lock_guard lock(mutex_);
  return failed_;
}

Status EncodeStage::failure() const {
  std::lock_guard lock(mutex_);
  if (!failed_) return done();
  return fail(failure_);
}

WriteFailure EncodeStage::failureKind() const {
  std::lock_guard lock(mutex_);
  return failure_kind_;
}

void EncodeStage::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return closing_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // closing with nothing left
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // Whether to skip is read before unlocking, so the write runs without the lock and the
    // recording worker can borrow or submit meanwhile.
    const bool skip = failed_;
    lock.unlock();
    Status written = done();
    if (!skip) written = job.frame ? writer_->writeVideo(*job.frame) : writer_->writeAudio(job.samples);
    lock.lock();
    // A frame goes back to free_ even when skipped or failed, which wakes a borrowFrame that is
    // waiting.
    if (job.frame) free_.push_back(job.frame);
    if (!written && !failed_) {
      failed_ = true;
      failure_ = written.error();
      failure_kind_ = writer_->failure();
    }
    changed_.notify_all();
  }
}

Status EncodeStage::finish() {
  stopThread();  // the thread writes what is queued before it ends
  Status closed = writer_->finish();
  // An earlier failed write wins over whatever closing returned.
  if (Status failed = failure(); !failed) return failed;
  if (!closed) {
    std::lock_guard lock(mutex_);
    failed_ = true;
    failure_ = closed.error();
    failure_kind_ = writer_->failure();
  }
  return closed;
}

}  // namespace kavio::recording
