#include "audio/pulse/pulse_audio_capture.h"

#include <pulse/pulseaudio.h>

#include <optional>
#include <thread>
#include <vector>

namespace kavio::audio {
namespace {

using Clock = std::chrono::steady_clock;

// How long the server may take to answer before its sources count as missing.
constexpr auto kServerTimeout = std::chrono::seconds(3);
// Small fragments keep the captured sound close to the picture it belongs to.
constexpr pa_usec_t kFragmentMicroseconds = 10'000;

struct MainloopDeleter {
  void operator()(pa_threaded_mainloop* loop) const {
    pa_threaded_mainloop_stop(loop);
    pa_threaded_mainloop_free(loop);
  }
};
struct ContextDeleter {
  void operator()(pa_context* context) const {
    pa_context_disconnect(context);
    pa_context_unref(context);
  }
};
struct StreamDeleter {
  void operator()(pa_stream* stream) const {
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
  }
};
struct OperationDeleter {
  void operator()(pa_operation* operation) const { pa_operation_unref(operation); }
};
using Mainloop = std::unique_ptr<pa_threaded_mainloop, MainloopDeleter>;
using Context = std::unique_ptr<pa_context, ContextDeleter>;
using Stream = std::unique_ptr<pa_stream, StreamDeleter>;
using Operation = std::unique_ptr<pa_operation, OperationDeleter>;

struct DeviceInfo {
  std::string name;
  pa_sample_spec spec{};
  bool isMonitor = false;      // a source that only repeats an output
  std::string monitorSource;   // for an output: the source that repeats it
};

// One capture stream and what its read callback needs.
struct Lane {
  AudioSource source;
  AudioChunkSink* sink;
  AudioFormat format;
  bool monitor = false;
  Stream stream;
  std::vector<float> silence;  // for holes the server reports in the data
};

class PulseAudioCapture final : public AudioCapture {
 public:
  PulseAudioCapture(const AudioCaptureRequest& request, AudioChunkSink& sink) : sink_(sink) { open(request); }

  ~PulseAudioCapture() override {
    if (!mainloop_) return;
    pa_threaded_mainloop_lock(mainloop_.get());
    lanes_.clear();
    context_.reset();
    pa_threaded_mainloop_unlock(mainloop_.get());
    mainloop_.reset();  // stops and joins the loop's thread: no callback runs after this
  }

  bool capturing(AudioSource source) const override {
    for (const auto& lane : lanes_)
      if (lane->source == source) return true;
    return false;
  }
  const std::vector<std::string>& notices() const override { return notices_; }

 private:
  class Locked {
   public:
    explicit Locked(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
    ~Locked() { pa_threaded_mainloop_unlock(loop_); }

   private:
    pa_threaded_mainloop* loop_;
  };

  void open(const AudioCaptureRequest& request) {
    if (!request.microphone && !request.system_audio) return;
    if (!connect()) {
      notices_.push_back(kNoAudioServer);
      return;
    }
    Locked lock(mainloop_.get());
    auto defaults = serverDefaults();
    if (request.system_audio) {
      std::optional<DeviceInfo> output = defaults ? sinkInfo(defaults->second) : std::nullopt;
      std::optional<DeviceInfo> monitor =
          output && !output->monitorSource.empty() ? sourceInfo(output->monitorSource) : std::nullopt;
      if (!monitor || !startLane(AudioSource::systemAudio, *monitor)) notices_.push_back(kNoSystemAudio);
    }
    if (request.microphone) {
      std::optional<DeviceInfo> input = defaults && !defaults->first.empty() ? sourceInfo(defaults->first) : std::nullopt;
      // Without a microphone the server makes an output's monitor the default
      // input; recording it would put the system audio in a second time.
      if (!input || input->isMonitor || !startLane(AudioSource::microphone, *input)) notices_.push_back(kNoMicrophone);
    }
  }

  // Waits with the loop locked, giving the loop's thread the lock meanwhile.
  template <class Done>
  bool waitUntil(Done done) {
    const auto deadline = Clock::now() + kServerTimeout;
    while (!done()) {
      if (Clock::now() > deadline) return false;
      pa_threaded_mainloop_unlock(mainloop_.get());
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      pa_threaded_mainloop_lock(mainloop_.get());
    }
    return true;
  }

  bool connect() {
    mainloop_.reset(pa_threaded_mainloop_new());
    if (!mainloop_) return false;
    Locked lock(mainloop_.get());
    context_.reset(pa_context_new(pa_threaded_mainloop_get_api(mainloop_.get()), "Kavio"));
    if (!context_) return false;
    // Never start a server of our own: no server means no sound, said so.
    if (pa_context_connect(context_.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
    if (pa_threaded_mainloop_start(mainloop_.get()) < 0) return false;
    const bool settled = waitUntil([&] {
      const pa_context_state_t state = pa_context_get_state(context_.get());
      return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
    });
    return settled && pa_context_get_state(context_.get()) == PA_CONTEXT_READY;
  }

  bool finished(pa_operation* operation) {
    if (!operation) return false;
    Operation owned(operation);
    return waitUntil([&] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; }) &&
           pa_operation_get_state(operation) == PA_OPERATION_DONE;
  }

  // The default input and output names.
  std::optional<std::pair<std::string, std::string>> serverDefaults() {
    std::pair<std::string, std::string> names;
    auto onInfo = [](pa_context*, const pa_server_info* info, void* target) {
      auto* found = static_cast<std::pair<std::string, std::string>*>(target);
      if (info && info->default_source_name) found->first = info->default_source_name;
      if (info && info->default_sink_name) found->second = info->default_sink_name;
    };
    if (!finished(pa_context_get_server_info(context_.get(), onInfo, &names))) return std::nullopt;
    return names;
  }

  std::optional<DeviceInfo> sourceInfo(const std::string& name) {
    std::optional<DeviceInfo> found;
    auto onInfo = [](pa_context*, const pa_source_info* info, int eol, void* target) {
      if (eol || !info) return;
      *static_cast<std::optional<DeviceInfo>*>(target) =
          DeviceInfo{info->name, info->sample_spec, info->monitor_of_sink != PA_INVALID_INDEX, {}};
    };
    if (!finished(pa_context_get_source_info_by_name(context_.get(), name.c_str(), onInfo, &found))) return std::nullopt;
    return found;
  }

  std::optional<DeviceInfo> sinkInfo(const std::string& name) {
    std::optional<DeviceInfo> found;
    auto onInfo = [](pa_context*, const pa_sink_info* info, int eol, void* target) {
      if (eol || !info) return;
      *static_cast<std::optional<DeviceInfo>*>(target) =
          DeviceInfo{info->name, info->sample_spec, false, info->monitor_source_name ? info->monitor_source_name : ""};
    };
    if (!finished(pa_context_get_sink_info_by_name(context_.get(), name.c_str(), onInfo, &found))) return std::nullopt;
    return found;
  }

  static void onReadable(pa_stream* stream, std::size_t, void* userdata) {
    auto* lane = static_cast<Lane*>(userdata);
    const std::size_t frameBytes = sizeof(float) * std::size_t(lane->format.channels);
    auto durationOf = [&](std::size_t bytes) {
      return std::chrono::microseconds(std::int64_t(bytes / frameBytes) * 1'000'000 / lane->format.sample_rate);
    };
    for (std::size_t readable; (readable = pa_stream_readable_size(stream)) > 0 && readable != std::size_t(-1);) {
      const void* data = nullptr;
      std::size_t bytes = 0;
      if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0) return;
      const std::size_t count = bytes / frameBytes * std::size_t(lane->format.channels);
      // An input's reported latency says how long ago this sound was
      // captured. A monitor's does not: it follows the output's buffering,
      // which changes by hundreds of milliseconds the moment something starts
      // playing, while sound reaches the monitor as the output plays it; so
      // the newest sound waiting here is taken as just played.
      auto capturedAt = Clock::now() - durationOf(readable);
      pa_usec_t latency = 0;
      int negative = 0;
      if (!lane->monitor && pa_stream_get_latency(stream, &latency, &negative) == 0 && !negative) {
        capturedAt = Clock::now() - std::chrono::microseconds(latency);
      }
      const float* samples = static_cast<const float*>(data);
      if (!samples) {
        // A hole: the server lost sound here. Silence keeps the timing.
        lane->silence.assign(count, 0.0f);
        samples = lane->silence.data();
      }
      lane->sink->audioArrived(AudioChunk{lane->source, lane->format, {samples, count}, capturedAt});
      pa_stream_drop(stream);
    }
  }

  bool startLane(AudioSource source, const DeviceInfo& device) {
    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_FLOAT32LE;  // the server only repacks; rates and channels are converted here
    spec.rate = device.spec.rate;
    spec.channels = std::uint8_t(device.spec.channels > 2 ? 2 : device.spec.channels);
    if (!pa_sample_spec_valid(&spec)) return false;
    auto lane = std::make_unique<Lane>();
    lane->source = source;
    lane->sink = &sink_;
    lane->format = AudioFormat{int(spec.rate), int(spec.channels)};
    lane->monitor = device.isMonitor;
    lane->stream.reset(
        pa_stream_new(context_.get(), source == AudioSource::microphone ? "Microphone" : "System audio", &spec, nullptr));
    if (!lane->stream) return false;
    pa_stream_set_read_callback(lane->stream.get(), &PulseAudioCapture::onReadable, lane.get());
    pa_buffer_attr attributes{};
    attributes.maxlength = std::uint32_t(-1);
    attributes.fragsize = std::uint32_t(pa_usec_to_bytes(kFragmentMicroseconds, &spec));
    const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING |
                                         PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_DONT_MOVE);
    if (pa_stream_connect_record(lane->stream.get(), device.name.c_str(), &attributes, flags) < 0) return false;
    pa_stream* stream = lane->stream.get();
    const bool settled = waitUntil([&] {
      const pa_stream_state_t state = pa_stream_get_state(stream);
      return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
    });
    if (!settled || pa_stream_get_state(stream) != PA_STREAM_READY) return false;
    lanes_.push_back(std::move(lane));
    return true;
  }

  AudioChunkSink& sink_;
  Mainloop mainloop_;
  Context context_;
  std::vector<std::unique_ptr<Lane>> lanes_;
  std::vector<std::string> notices_;
};

}  // namespace

std::unique_ptr<AudioCapture> makePulseAudioCapture(const AudioCaptureRequest& request, AudioChunkSink& sink) {
  return std::make_unique<PulseAudioCapture>(request, sink);
}

}  // namespace kavio::audio
