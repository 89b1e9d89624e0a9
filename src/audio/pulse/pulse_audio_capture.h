#pragma once
// The PulseAudio backend of audio/audio_capture.h (also what PipeWire desktops
// serve through pipewire-pulse). Free of PulseAudio headers so the shell can
// include it.
#include <memory>

#include "audio/audio_capture.h"

namespace kavio::audio {

// Connects to the user's sound server ($PULSE_SERVER or the default socket;
// never starts one). The microphone is the server's default input unless that
// input is only the monitor of an output (a machine without a microphone);
// the system audio is the monitor of the default output.
std::unique_ptr<AudioCapture> makePulseAudioCapture(const AudioCaptureRequest& request, AudioChunkSink& sink);

}  // namespace kavio::audio
