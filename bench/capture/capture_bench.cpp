// Measures the native capture of the first monitor of $DISPLAY:
//  1. the per-frame cost of each stage (grab, scale, encode, Base64,
//     delivery), run back to back as fast as they go;
//  2. the real capture worker at its 33 ms pace for a few seconds: frames per
//     second reached, and CPU time per frame of this process and of the X
//     server (whose copying into shared memory is work done for us too).
// Prints "name: value" lines, each name prefixed with --label.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "capture/base64.h"
#include "capture/capture_session.h"
#include "capture/capture_sources.h"
#include "capture/frame_sink.h"
#include "capture/jpeg_scale.h"
#include "capture/x11/x11_facility.h"

namespace {

using namespace kavio::capture;
using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double processCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// utime + stime of another process, from /proc/PID/stat; 0 when unknown.
double otherProcessCpuSeconds(long pid) {
  if (pid <= 0) return 0;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i == 14 || i == 15) ticks += std::stod(field);
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// What the shell's sink does on the worker thread: build the event's JSON
// text and leave it in a one-frame slot for the UI thread, replacing a frame
// nobody took yet.
class LatestFrameSink final : public FrameSink {
 public:
  void deliverFrame(EncodedFrame frame) override {
    std::string payload = captureFramePayload(frame);
    std::lock_guard lock(mutex_);
    latest_ = std::move(payload);
    ++frames_;
  }
  bool hasListeners() const override { return true; }
  long frames() {
    std::lock_guard lock(mutex_);
    return frames_;
  }

 private:
  std::mutex mutex_;
  std::string latest_;
  long frames_ = 0;
};

void print(const std::string& label, const char* name, double value, int decimals = 2) {
  std::printf("%s-%s: %.*f\n", label.c_str(), name, decimals, value);
}

}  // namespace

int main(int argc, char** argv) {
  std::string label = "screen";
  int stageFrames = 120;
  double workerSeconds = 10;
  long serverPid = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    if (key == "--label")
      label = argv[i + 1];
    else if (key == "--frames")
      stageFrames = std::stoi(argv[i + 1]);
    else if (key == "--seconds")
      workerSeconds = std::stod(argv[i + 1]);
    else if (key == "--server-pid")
      serverPid = std::stol(argv[i + 1]);
  }

  auto facility = makeX11CaptureFacility();
  auto monitors = facility->monitorIds();
  if (!monitors || monitors->empty()) {
    std::fprintf(stderr, "capture_bench: %s\n", monitors ? "no monitor" : monitors.error().c_str());
    return 1;
  }
  const std::string sourceId = "display:" + std::to_string(monitors->front());

  // 1. Stages, as the worker runs them, timed one by one.
  JpegEncoder encoder;
  LatestFrameSink stageSink;
  double grab = 0, scale = 0, encode = 0, base64Time = 0, delivery = 0, jpegBytes = 0;
  std::uint32_t width = 0, height = 0;
  for (int frame = 0; frame < stageFrames; ++frame) {
    auto start = Clock::now();
    auto picture = captureSourceImage(*facility, sourceId);
    if (!picture) {
      std::fprintf(stderr, "capture_bench: %s\n", picture.error().c_str());
      return 1;
    }
    grab += millisecondsSince(start);
    width = picture->width;
    height = picture->height;
    start = Clock::now();
    const ImageView scaled = encoder.scaleToWidth(*picture, kFrameMaxWidth);
    scale += millisecondsSince(start);
    start = Clock::now();
    auto jpeg = encoder.encode(scaled, kFrameQuality);
    encode += millisecondsSince(start);
    if (!jpeg) {
      std::fprintf(stderr, "capture_bench: %s\n", jpeg.error().c_str());
      return 1;
    }
    jpegBytes += static_cast<double>(jpeg->size());
    start = Clock::now();
    const std::string encoded = base64(*jpeg);
    base64Time += millisecondsSince(start);
    start = Clock::now();
    stageSink.deliverFrame(EncodedFrame{std::move(*jpeg), width, height});
    // The sink builds the Base64 again inside the event text: what remains
    // after the Base64 time is the JSON text and the hand-over.
    delivery += millisecondsSince(start);
  }
  delivery = std::max(0.0, delivery - base64Time);
  const double n = stageFrames;
  std::printf("%s-source: %ux%u\n", label.c_str(), width, height);
  print(label, "grab-ms", grab / n);
  print(label, "scale-ms", scale / n);
  print(label, "encode-ms", encode / n);
  print(label, "base64-ms", base64Time / n);
  print(label, "delivery-ms", delivery / n);
  const double frameMs = (grab + scale + encode + base64Time + delivery) / n;
  print(label, "frame-ms", frameMs);
  print(label, "jpeg-kb", jpegBytes / n / 1024, 1);
  print(label, "unpaced-fps", 1000.0 / frameMs, 1);

  // 2. The real worker at its own pace.
  auto sink = std::make_shared<LatestFrameSink>();
  CaptureSession session([] { return makeX11CaptureFacility(); }, sink);
  const double cpuBefore = processCpuSeconds();
  const double serverBefore = otherProcessCpuSeconds(serverPid);
  const auto start = Clock::now();
  if (!session.start(sourceId)) return 1;
  std::this_thread::sleep_for(std::chrono::duration<double>(workerSeconds));
  session.stop();
  const long frames = sink->frames();
  const double seconds = millisecondsSince(start) / 1000;
  const double cpu = processCpuSeconds() - cpuBefore;
  const double server = otherProcessCpuSeconds(serverPid) - serverBefore;
  print(label, "worker-fps", frames / seconds, 1);
  print(label, "worker-cpu-ms-per-frame", 1000 * cpu / frames);
  if (serverPid > 0) print(label, "worker-server-cpu-ms-per-frame", 1000 * server / frames);
  return 0;
}
