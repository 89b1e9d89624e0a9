#include "recording/recording_engine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

#include "capture/capture_sources.h"
#include "codec/frame_converter.h"
#include "codec/image_decoder.h"
#include "recording/audio_mixer.h"
#include "recording/encode_stage.h"
#include "recording/frame_schedule.h"
#include "recording/pointer_layer.h"
#include "recording/recording_writer.h"

namespace kavio::recording {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A keyframe at least this often: seeking decodes from the keyframe before
// the target, so this bounds how long a seek takes.
constexpr Nanoseconds kKeyframeDistance = 2s;
// Sound is mixed and encoded about this often between frames.
constexpr auto kAudioInterval = 20ms;
// At the end, how long to wait for the sound of the last moments to arrive.
constexpr auto kLastSoundWait = 250ms;

bool sourceGone(const std::string& error) { return error == "windowNotFound" || error == "displayNotFound"; }

// Hands chunks to the mixer once it exists; sound before that is dropped
// (it comes before the first frame anyway).
class ForwardingSink final : public audio::AudioChunkSink {
 public:
  void audioArrived(const audio::AudioChunk& chunk) override {
    if (AudioMixer* mixer = target.load(std::memory_order_acquire)) mixer->audioArrived(chunk);
  }
  std::atomic<AudioMixer*> target{nullptr};
};

void fillBlack(AVFrame& frame) {
  for (int plane = 0; plane < 3; ++plane) {
    const int rows = plane == 0 ? frame.height : (frame.height + 1) / 2;
    const std::uint8_t value = plane == 0 ? 16 : 128;
    for (int row = 0; row < rows; ++row)
      std::fill_n(frame.data[plane] + row * frame.linesize[plane], frame.linesize[plane], value);
  }
}

}  // namespace

VideoSize videoSizeFor(std::uint32_t sourceWidth, std::uint32_t sourceHeight, int maxWidth, int maxHeight) {
  const double scale = std::min({1.0, double(maxWidth) / sourceWidth, double(maxHeight) / sourceHeight});
  auto even = [&](std::uint32_t side) { return std::max(2, int(std::lround(side * scale / 2)) * 2); };
  return {even(sourceWidth), even(sourceHeight)};
}

struct RecordingEngine::Worker {
  Worker(RecordingEngine& owner, store::FileDescriptor pendingFile) : engine(owner), file(std::move(pendingFile)) {}

  RecordingEngine& engine;
  store::FileDescriptor file;
  std::unique_ptr<capture::CaptureFacility> facility;
  ForwardingSink forward;
  std::unique_ptr<AudioMixer> mixer;
  std::unique_ptr<audio::AudioCapture> sound;  // declared after the mixer: stops delivering before it goes
  std::unique_ptr<EncodeStage> stage;
  std::unique_ptr<codec::FrameConverter> converter;
  codec::FrameHandle screen;  // the last picture grabbed, repeated while a grab fails
  codec::ImageDecoder decoder;
  PointerLayer pointerLayer;
  // The pointer over the last picture grabbed, and that picture's scale.
  std::optional<capture::PointerImage> pointer;
  double pictureScale = 1;
  FrameSchedule schedule{engine.request_.frames_per_second};
  VideoSize size;
  std::vector<float> samples;
  std::int64_t lastFrame = -1;
  Nanoseconds lastKeyframe{std::numeric_limits<std::int64_t>::min() / 2};
  Nanoseconds lastRecorded{0};
  bool pictureTaken = false;
  EndReason reason = EndReason::stopped;
  std::string error;

  void run() {
    if (!prepare()) return;
    record();
    finish();
  }

  bool prepareFailed(const std::string& code, const std::string& message) {
    engine.events_->prepareFailed(code, message);
    return false;
  }

  bool prepare() {
    const RecordingRequest& request = engine.request_;
    facility = engine.dependencies_.make_facility();
    if (!facility) return prepareFailed(kCaptureFailed, "no screen capture on this system");
    auto first = capture::captureSourceImage(*facility, request.source_id);
    if (!first) return prepareFailed(kCaptureFailed, first.error());
    size = videoSizeFor(first->width, first->height, request.max_width, request.max_height);

    PreparedRecording prepared{size, false, {}};
    if (request.microphone || request.system_audio) {
      if (engine.dependencies_.open_audio) {
        sound = engine.dependencies_.open_audio({request.microphone, request.system_audio}, forward);
      }
      if (!sound) {
        prepared.notices.push_back(audio::kNoAudioServer);
      } else {
        prepared.notices = sound->notices();
        std::vector<audio::AudioSource> sources;
        for (auto source : {audio::AudioSource::microphone, audio::AudioSource::systemAudio})
          if (sound->capturing(source)) sources.push_back(source);
        if (!sources.empty()) {
          mixer = std::make_unique<AudioMixer>(engine.clock_, sources);
          forward.target.store(mixer.get(), std::memory_order_release);
        }
      }
    }
    prepared.has_audio = mixer != nullptr;

    WriterSettings settings{request.encoder, prepared.has_audio, request.audio_bits_per_second};
    settings.video.width = size.width;
    settings.video.height = size.height;
    settings.video.frame_rate = request.frames_per_second;
    settings.video.bits_per_second = request.video_bits_per_second;
    settings.video.keyframe_interval = int(request.frames_per_second * (kKeyframeDistance / 1s));
    OpenFailure failedAt = OpenFailure::encoder;
    auto opened = RecordingWriter::open(std::move(file), settings, failedAt);
    if (!opened) return prepareFailed(failedAt == OpenFailure::encoder ? kEncoderFailed : kSaveFailed, opened.error());

    converter = std::make_unique<codec::FrameConverter>(size.width, size.height);
    std::vector<codec::FrameHandle> inFlight;
    for (int made = 0; made < 3; ++made) {
      auto frame = converter->makeOutputFrame();
      if (!frame) return prepareFailed(kEncoderFailed, "no memory for the video frames");
      (made == 0 ? screen : inFlight.emplace_back()) = std::move(*frame);
    }
    fillBlack(*screen);
    auto started = EncodeStage::start(std::move(*opened), std::move(inFlight));
    if (!started) return prepareFailed(kEncoderFailed, started.error());
    stage = std::move(*started);
    engine.events_->prepared(prepared);
    return true;
  }

  bool stopRequested() {
    std::lock_guard lock(engine.control_mutex_);
    return engine.stop_requested_;
  }

  void record() {
    std::uint64_t seenGeneration = 0;
    while (!stopRequested()) {
      const WallTime now = Clock::now();
      if (auto recorded = engine.clock_.recordedAt(now)) {
        lastRecorded = *recorded;
        if (*recorded >= schedule.dueTime(lastFrame + 1) && !videoFrame()) return;
      }
      if (!mixAudio(lastRecorded)) return;

      WallTime wake = now + kAudioInterval;
      if (auto due = engine.clock_.wallTimeOf(schedule.dueTime(lastFrame + 1))) wake = std::min(wake, *due);
      std::unique_lock lock(engine.control_mutex_);
      engine.control_changed_.wait_until(lock, wake, [&] {
        return engine.stop_requested_ || engine.control_generation_ != seenGeneration;
      });
      seenGeneration = engine.control_generation_;
    }
  }

  bool endWith(EndReason why, std::string what = {}) {
    reason = why;
    error = std::move(what);
    return false;
  }

  bool writeFailed(const Status& status) {
    switch (stage->failureKind()) {
      case WriteFailure::diskFull: return endWith(EndReason::diskFull, status.error());
      case WriteFailure::fileWrite: return endWith(EndReason::writeFailed, status.error());
      default: return endWith(EndReason::failed, status.error());
    }
  }

  // Grabs, converts and overlays the frame that is due and hands it to the
  // encoder. False ends the recording.
  bool videoFrame() {
    if (Status failed = stage->failure(); !failed) return writeFailed(failed);
    AVFrame* frame = stage->borrowFrame();
    if (!frame) return writeFailed(stage->failure());
    engine.overlays_.refresh(decoder);
    // The frame's moment is the grab's, taken right before it, with pauses
    // held off until the grab is done.
    std::unique_lock grabbing(engine.grab_mutex_);
    const WallTime grabbedAt = Clock::now();
    const auto recorded = engine.clock_.recordedAt(grabbedAt);
    if (!recorded) {  // paused since this frame was due
      stage->returnFrame(frame);
      return true;
    }
    if (engine.overlays_.coverWholeFrame(size.width, size.height)) {
      pictureTaken = true;  // the camera view hides the screen: no grab needed
      pointer.reset();
    } else if (auto picture = capture::captureSourceImage(*facility, engine.request_.source_id)) {
      grabbing.unlock();
      codec::PackedPicture packed{picture->pixels, int(picture->width), int(picture->height), picture->stride,
                                  picture->order == capture::ChannelOrder::bgra ? codec::PackedOrder::bgra
                                                                                 : codec::PackedOrder::rgba};
      if (Status converted = converter->convert(packed, *screen); !converted) {
        return endWith(EndReason::failed, converted.error());
      }
      pictureTaken = true;
      pictureScale = double(size.width) / picture->width;
      pointer = facility->pointerOverLastGrab();
    } else if (sourceGone(picture.error())) {
      return endWith(EndReason::sourceClosed);
    }
    if (grabbing.owns_lock()) grabbing.unlock();
    // A grab that fails for a while (a minimised window) repeats the last
    // picture; before the first one there is nothing to show yet.
    if (!pictureTaken) {
      stage->returnFrame(frame);
      return true;
    }
    // The encoder may still be reading the frame before; this one is its own.
    if (av_frame_copy(frame, screen.get()) < 0) return endWith(EndReason::failed, "could not copy the frame");
    engine.overlays_.drawOver(*frame);
    if (pointer) pointerLayer.drawOver(*frame, *pointer, pictureScale, decoder);
    // The first picture opens the file at time zero even when a busy
    // machine grabbed it a slot or more late: it is the earliest picture
    // there is, and the sound starts at zero too.
    const std::int64_t index = lastFrame < 0 ? 0 : schedule.indexFor(*recorded, lastFrame);
    frame->pts = index;
    frame->pict_type = AV_PICTURE_TYPE_NONE;
    // By the frames' own timestamps, which a player seeks by.
    if (schedule.dueTime(index) - lastKeyframe >= kKeyframeDistance) {
      frame->pict_type = AV_PICTURE_TYPE_I;
      lastKeyframe = schedule.dueTime(index);
    }
    stage->submitVideo(frame);
    lastFrame = index;
    return true;
  }

  bool mixAudio(Nanoseconds recordedNow) {
    if (!mixer) return true;
    samples.clear();
    mixer->mixAvailable(recordedNow, samples);
    stage->submitAudio(std::move(samples));
    samples = {};
    return true;
  }

  void finish() {
    std::optional<WallTime> stoppedAt;
    {
      std::lock_guard lock(engine.control_mutex_);
      stoppedAt = engine.stopped_at_;
    }
    const Nanoseconds end = engine.clock_.recordedAt(stoppedAt.value_or(Clock::now())).value_or(lastRecorded);
    if (mixer && reason != EndReason::diskFull && reason != EndReason::writeFailed && reason != EndReason::failed) {
      const WallTime deadline = Clock::now() + kLastSoundWait;
      while (!mixer->deliveredUntil(end) && Clock::now() < deadline) std::this_thread::sleep_for(10ms);
      samples.clear();
      mixer->mixUntil(end, samples);
      stage->submitAudio(std::move(samples));
    }
    sound.reset();
    Status closed = stage->finish();
    if (!closed && reason == EndReason::stopped) writeFailed(closed);
    engine.events_->ended(
        RecordingOutcome{reason, error, stage->framesWritten(), stage->bytesWritten(), std::max(end, Nanoseconds{0})});
  }
};

RecordingEngine::RecordingEngine(RecordingRequest request, EngineDependencies dependencies,
                                 std::shared_ptr<RecordingEvents> events)
    : request_(std::move(request)), dependencies_(std::move(dependencies)), events_(std::move(events)) {}

Result<std::unique_ptr<RecordingEngine>> RecordingEngine::start(RecordingRequest request, store::FileDescriptor file,
                                                                EngineDependencies dependencies,
                                                                std::shared_ptr<RecordingEvents> events) {
  std::unique_ptr<RecordingEngine> engine(
      new RecordingEngine(std::move(request), std::move(dependencies), std::move(events)));
  try {
    engine->thread_ = std::thread([self = engine.get(), file = std::move(file)]() mutable {
      Worker worker(*self, std::move(file));
      worker.run();
    });
  } catch (const std::system_error& failure) {
    return fail(std::string("cannot start the recording worker: ") + failure.what());
  }
  return engine;
}

RecordingEngine::~RecordingEngine() {
  stop();
  if (thread_.joinable()) thread_.join();
}

void RecordingEngine::wake(bool stop) {
  {
    std::lock_guard lock(control_mutex_);
    if (stop) stop_requested_ = true;
    ++control_generation_;
  }
  control_changed_.notify_all();
}

void RecordingEngine::begin(Nanoseconds delay) {
  if (clock_.started()) return;
  clock_.start(Clock::now() + delay);
  wake();
}

// Each waits for a grab under way, a few milliseconds at most.
void RecordingEngine::pause() {
  {
    std::lock_guard grabbing(grab_mutex_);
    clock_.pause(Clock::now());
  }
  wake();
}

void RecordingEngine::resume() {
  {
    std::lock_guard grabbing(grab_mutex_);
    clock_.resume(Clock::now());
  }
  wake();
}

void RecordingEngine::stop() {
  {
    std::lock_guard lock(control_mutex_);
    if (!stopped_at_) stopped_at_ = Clock::now();
  }
  wake(true);
}

void RecordingEngine::setOverlay(OverlayLayer layer, OverlayUpdate update) {
  overlays_.submit(layer, std::move(update));
}

}  // namespace kavio::recording
