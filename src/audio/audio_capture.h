#pragma once
// The platform's sound capture, behind one small interface: the microphone
// (the system's default input) and the system audio (what the default output
// plays). One backend per sound system (audio/pulse/ for PulseAudio and the
// PipeWire desktops that serve its protocol); the recording engine never
// sees which.
//
// The main file of src/audio/: the interface includes src/lib/ only; the
// pulse/ backend adds libpulse. Never Qt or X11.
#include <chrono>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "lib/core/result.h"

namespace kavio::audio {

enum class AudioSource { microphone, systemAudio };

// Every chunk is 32-bit float, channels interleaved, at the device's own rate
// and channel count; the recording converts it.
struct AudioFormat {
  int sample_rate = 0;
  int channels = 0;
};

struct AudioChunk {
  AudioSource source = AudioSource::microphone;
  AudioFormat format;
  std::span<const float> samples;  // interleaved; frames = size / channels
  // The monotonic time the chunk's first sample was captured, as well as the
  // backend can tell (arrival minus the latency it reports). Noisy by a few
  // milliseconds; the recording smooths it against the sample count.
  std::chrono::steady_clock::time_point captured_at;
};

// Called on the backend's own thread; must be quick and thread-safe.
class AudioChunkSink {
 public:
  virtual ~AudioChunkSink() = default;
  virtual void audioArrived(const AudioChunk& chunk) = 0;
};

struct AudioCaptureRequest {
  bool microphone = false;
  bool system_audio = false;
};

// Why a requested source is missing. Each is a notice code the page shows
// with its own text; the recording goes on without that sound.
inline constexpr char kNoAudioServer[] = "audioServerUnavailable";
inline constexpr char kNoMicrophone[] = "micUnavailable";
inline constexpr char kNoSystemAudio[] = "systemAudioUnavailable";

class AudioCapture {
 public:
  // Stops every stream; once it returns no chunk is delivered any more.
  virtual ~AudioCapture() = default;
  // The sources that deliver chunks.
  virtual bool capturing(AudioSource source) const = 0;
  // Notice codes for the requested sources that could not be opened.
  virtual const std::vector<std::string>& notices() const = 0;
};

// Opens what `request` asks for, delivering chunks to `sink` (which must
// outlive the capture) until the capture is destroyed. Never fails: a missing
// server or device leaves that source out and adds its notice.
using AudioCaptureFactory =
    std::function<std::unique_ptr<AudioCapture>(const AudioCaptureRequest& request, AudioChunkSink& sink)>;

}  // namespace kavio::audio
