// Encoder settings on the busy screen: grabs the X screen (the painter runs
// on it) at a steady frame rate, converts and encodes every frame with the
// settings given, and prints what that costs. A grab that comes due while
// the previous frame is still encoding waits for it, so a setting too slow
// for the rate shows as a lower frame rate, never as a queue.
//   kavio_encoder_bench --codec vp8|vp9 --speed N [--threads N] [--screen]
//                       [--static-thresh N] [--seconds N] [--fps N]
//                       [--bitrate BITS] [--width W --height H]
// Prints "name: value" lines: encoded-fps, cpu-cores, cpu-ms-per-frame,
// mb-per-minute.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "capture/x11/x11_facility.h"
#include "codec/frame_converter.h"
#include "codec/video_encoder.h"

namespace {

double processCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kavio;
  codec::VideoEncoderSettings settings;
  settings.bits_per_second = 20'000'000;
  int seconds = 20;
  int width = 0, height = 0;
  for (int i = 1; i + 1 < argc || (i < argc && std::strcmp(argv[i], "--screen") == 0); ++i) {
    const std::string flag = argv[i];
    if (flag == "--screen") { settings.screen_content = true; continue; }
    const char* value = argv[++i];
    if (flag == "--codec") settings.codec = std::strcmp(value, "vp8") == 0 ? codec::VideoCodec::vp8 : codec::VideoCodec::vp9;
    else if (flag == "--speed") settings.speed = std::atoi(value);
    else if (flag == "--threads") settings.threads = std::atoi(value);
    else if (flag == "--static-thresh") settings.static_threshold = std::atoi(value);
    else if (flag == "--seconds") seconds = std::atoi(value);
    else if (flag == "--fps") settings.frame_rate = std::atoi(value);
    else if (flag == "--bitrate") settings.bits_per_second = std::atoll(value);
    else if (flag == "--width") width = std::atoi(value);
    else if (flag == "--height") height = std::atoi(value);
    else { std::fprintf(stderr, "encoder_bench: unknown flag %s\n", flag.c_str()); return 2; }
  }
  auto facility = capture::makeX11CaptureFacility();
  auto monitors = facility->monitorIds();
  if (!monitors || monitors->empty()) { std::fprintf(stderr, "encoder_bench: no monitor\n"); return 1; }
  auto first = facility->grabMonitor(monitors->front());
  if (!first) { std::fprintf(stderr, "encoder_bench: %s\n", first.error().c_str()); return 1; }
  settings.width = width ? width : int(first->width);
  settings.height = height ? height : int(first->height);
  settings.keyframe_interval = settings.frame_rate * 2;
  auto encoder = codec::openSoftwareVideoEncoder(settings);
  if (!encoder) { std::fprintf(stderr, "encoder_bench: %s\n", encoder.error().c_str()); return 1; }
  codec::FrameConverter converter(settings.width, settings.height);
  auto frame = converter.makeOutputFrame();
  if (!frame) { std::fprintf(stderr, "encoder_bench: %s\n", frame.error().c_str()); return 1; }

  std::uint64_t bytes = 0;
  long frames = 0;
  const auto period = std::chrono::nanoseconds(1'000'000'000 / settings.frame_rate);
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = processCpuSeconds();
  auto due = start;
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(seconds)) {
    std::this_thread::sleep_until(due);
    auto picture = facility->grabMonitor(monitors->front());
    if (!picture) { std::fprintf(stderr, "encoder_bench: %s\n", picture.error().c_str()); return 1; }
    codec::PackedPicture packed{picture->pixels, int(picture->width), int(picture->height), picture->stride,
                                picture->order == capture::ChannelOrder::bgra ? codec::PackedOrder::bgra
                                                                               : codec::PackedOrder::rgba};
    if (auto converted = converter.convert(packed, **frame); !converted) return 1;
    const auto slot = (std::chrono::steady_clock::now() - start) / period;
    (*frame)->pts = slot;
    auto encoded = (*encoder)->encode(frame->get(), [&](AVPacket& packet) {
      bytes += std::uint64_t(packet.size);
      return done();
    });
    if (!encoded) { std::fprintf(stderr, "encoder_bench: %s\n", encoded.error().c_str()); return 1; }
    ++frames;
    // The next slot that has not begun yet: a late frame skips the slots it missed.
    due = start + period * ((std::chrono::steady_clock::now() - start) / period + 1);
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = processCpuSeconds() - cpuStart;
  std::printf("encoded-fps: %.1f\n", frames / wall);
  std::printf("cpu-cores: %.2f\n", cpu / wall);
  std::printf("cpu-ms-per-frame: %.1f\n", 1000 * cpu / frames);
  std::printf("mb-per-minute: %.1f\n", bytes / 1e6 / wall * 60);
  return 0;
}
