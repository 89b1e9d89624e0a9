// Export benchmark: makes a 60 s 1920x1080 30 fps VP9 recording of the
// busy-screen painter's picture with a tone on its sound track, then exports
// an edit of it through the export commands, with the request the Studio
// page sends: three segments (the last two in reverse source order), a text
// and a caption layer, 2 s fades in and out, the "Mono" look, the "1080p"
// preset. Prints its figures as "name: value" lines, the speed last.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavutil/base64.h>
}

#include "busy_texture.h"
#include "codec/audio_encoder.h"
#include "codec/frame_converter.h"
#include "codec/media_reader.h"
#include "codec/video_encoder.h"
#include "codec/webm_muxer.h"
#include "core/invoke_support.h"
#include "export/export_commands.h"
#include "export/queue_host.h"
#include "lib/store/posix_file.h"

namespace {

namespace fs = std::filesystem;
using namespace kavio;

// The source runs 60 s at 30 fps, 1800 frames; the three 15 s segments of the request cut it to 45
// s.
constexpr int kWidth = 1920, kHeight = 1080, kRate = 30, kSeconds = 60;

[[noreturn]] void die(const std::string& what) {
  std::fprintf(stderr, "export_bench: %s\n", what.c_str());
  std::exit(1);
}

// Unwraps a Result or ends the program with its error, so each setup step either succeeds or stops
// the benchmark.
template <class T>
T orDie(Result<T> result) {
  if (!result) die(result.error());
  return std::move(*result);
}

void orDie(const Status& status) {
  if (!status) die(status.error());
}

// A live recording as the native engine makes it: VP9 in real time, 8 Mbit/s,
// with a 440 Hz tone.
void writeSource(const fs::path& file) {
  store::FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  // keyframe_interval of 2 * kRate puts a keyframe every 60 frames, one each 2 s of source.
  auto video = orDie(codec::openSoftwareVideoEncoder({.codec = codec::VideoCodec::vp9, .width = kWidth, .height = kHeight,
                                                       .frame_rate = kRate, .bits_per_second = 8'000'000,
                                                       .keyframe_interval = 2 * kRate, .screen_content = true}));
  // Default audio settings; the tone below is built as 48000 Hz interleaved stereo floats.
  auto audio = orDie(codec::AudioEncoder::open({}));
  auto muxer = orDie(codec::WebmMuxer::open(fd.get()));
  // Both streams must be added before begin(), and every write comes after it.
  const int videoStream = orDie(muxer->addStream(*video));
  const int audioStream = orDie(muxer->addStream(*audio));
  orDie(muxer->begin());
  // The encoders hand each finished packet to these callbacks, which tag it with its stream for
  // the muxer.
  auto toVideo = [&](AVPacket& packet) { return muxer->write(videoStream, packet); };
  auto toAudio = [&](AVPacket& packet) { return muxer->write(audioStream, packet); };
  // Twice the width, so a window kWidth wide that starts at any offset below kWidth stays inside
  // each row.
  const std::vector<std::uint32_t> texture = bench::makeTexture(2 * kWidth, kHeight);
  codec::FrameConverter converter(kWidth, kHeight);
  auto frame = orDie(converter.makeOutputFrame());
  std::int64_t sample = 0;
  for (int index = 0; index < kRate * kSeconds; ++index) {
    // Scrolls 7 pixels a frame and wraps at the width: frame 300 gives 2100 % 1920 = 180.
    const int offset = (index * bench::kScrollPerFrame) % kWidth;
    // The view starts offset pixels into the texture and keeps a row stride of 2 * 1920 * 4 =
    // 15360 bytes, so each row skips the texture's unused half.
    orDie(converter.convert({reinterpret_cast<const std::uint8_t*>(texture.data() + offset), kWidth, kHeight,
                             2 * kWidth * 4u, codec::PackedOrder::bgra},
                            *frame));
    // pts counts frames, one tick per frame at 30 fps.
    frame->pts = index;
    orDie(video->encode(frame.get(), toVideo));
    // 48000 / 30 = 1600 sample frames per picture, times two channels = 3200 floats.
    std::vector<float> tone(48000 / kRate * 2);
    // sample keeps counting across frames, so the sine's phase carries on without a jump between
    // chunks.
    for (std::size_t at = 0; at < tone.size(); at += 2, ++sample) {
      tone[at] = tone[at + 1] = static_cast<float>(0.3 * std::sin(2 * M_PI * 440 * sample / 48000.0));
    }
    orDie(audio->encode(tone, toAudio));
  }
  // A null frame drains the frames the encoder still holds; the muxer is ended only after both
  // encoders are drained.
  orDie(video->encode(nullptr, toVideo));
  orDie(audio->finish(toAudio));
  orDie(muxer->end());
}

// A layer as the page draws it: white text-like strokes with a soft shadow,
// or a caption's dark box with white strokes, as PNG in base64.
std::string layerPng(int width, int height, bool boxed) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PNG);
  codec::CodecContextHandle encoder(avcodec_alloc_context3(codec));
  encoder->width = width;
  encoder->height = height;
  encoder->pix_fmt = AV_PIX_FMT_RGBA;
  encoder->time_base = {1, 1};
  if (avcodec_open2(encoder.get(), codec, nullptr) < 0) die("no PNG encoder");
  codec::FrameHandle frame = codec::makeFrame();
  frame->format = AV_PIX_FMT_RGBA;
  frame->width = width;
  frame->height = height;
  // Rows may be padded past width * 4 bytes, so pixel addresses use linesize.
  av_frame_get_buffer(frame.get(), 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* pixel = frame->data[0] + y * frame->linesize[0] + x * 4;
      // Strokes fill the middle half of the rows in 3-pixel steps, three on and two off, and every
      // sixth 40-pixel block stays blank like a gap between words.
      const bool stroke = y > height / 4 && y < height * 3 / 4 && (x / 3) % 5 < 3 && (x / 40) % 6 != 5;
      if (stroke) {
        pixel[0] = pixel[1] = pixel[2] = pixel[3] = 255;
      } else {
        pixel[0] = pixel[1] = pixel[2] = 0;
        // A caption gets a box of alpha 191 everywhere; text gets a shadow band of alpha 90 over
        // the middle three fifths of the rows and is clear elsewhere.
        pixel[3] = boxed ? 191 : (y > height / 5 && y < height * 4 / 5 ? 90 : 0);
      }
    }
  }
  codec::PacketHandle packet = codec::makePacket();
  avcodec_send_frame(encoder.get(), frame.get());
  // Sending null after the single frame flushes the encoder, so its one packet can be received.
  avcodec_send_frame(encoder.get(), nullptr);
  if (avcodec_receive_packet(encoder.get(), packet.get()) < 0) die("PNG encoding failed");
  // AV_BASE64_SIZE counts a terminating NUL, which the resize to strlen then trims.
  std::string text(AV_BASE64_SIZE(packet->size), '\0');
  av_base64_encode(text.data(), static_cast<int>(text.size()), packet->data, packet->size);
  text.resize(std::strlen(text.c_str()));
  return text;
}

Json exportRequest(const fs::path& source, const fs::path& folder) {
  return {
      {"source", source.string()},
      {"folder", folder.string()},
      {"id", "bench-export"},
      {"name", "Busy screen (Edited)"},
      {"segments", Json::array({{{"id", "a"}, {"start", 0}, {"end", 15}},
                                {{"id", "c"}, {"start", 40}, {"end", 55}},
                                {{"id", "b"}, {"start", 20}, {"end", 35}}})},
      {"transform", {{"scale", 100}, {"posX", 0}, {"posY", 0}, {"rotation", 0}, {"aspectRatio", "16:9"}, {"speed", 1}}},
      {"adjust",
       {{"cropTop", 0}, {"cropBottom", 0}, {"cropLeft", 0}, {"cropRight", 0}, {"backgroundType", "none"},
        {"backgroundColor", "#050608"}, {"backgroundBlur", 12}, {"frameFit", "fit"}}},
      {"effects", {{"brightness", 100}, {"contrast", 110}, {"saturation", 0}, {"blur", 0}, {"grayscale", true}}},
      {"transition", {{"type", "none"}, {"duration", 0.35}}},
      {"audio", {{"volume", 1}, {"muted", false}, {"fadeIn", 2}, {"fadeOut", 2}, {"normalize", false}}},
      {"chapters", Json::array()},
      {"output",
       {{"width", kWidth}, {"height", kHeight}, {"frameRate", kRate}, {"videoBitsPerSecond", 8'000'000},
        {"codecs", {"vp9", "vp8"}}}},
      {"overlays", Json::array({{{"png", layerPng(620, 56, false)}, {"left", 650}, {"top", 880}, {"start", 0}, {"end", 60}},
                                {{"png", layerPng(520, 32, true)}, {"left", 700}, {"top", 978}, {"start", 0}, {"end", 60}}})},
      {"mediaLayers", Json::array()},
  };
}

// RUSAGE_SELF sums every thread of the process, so the export's worker threads are counted too.
double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Clamping to 1e-9 keeps silence finite instead of minus infinity; half the reference gives about
// -6.0 dB.
double decibels(double level, double reference) { return 20 * std::log10(std::max(level, 1e-9) / reference); }

// Seconds become interleaved sample indices: from 22 at 48000 Hz stereo starts at 2,112,000; an
// empty or out-of-range span gives 0.
double rms(const codec::testing::DecodedSound& sound, double from, double to) {
  const auto first = static_cast<std::size_t>(from * sound.sample_rate) * sound.channels;
  const auto last = std::min(static_cast<std::size_t>(to * sound.sample_rate) * sound.channels, sound.samples.size());
  double sum = 0;
  for (std::size_t at = first; at < last; ++at) sum += double(sound.samples[at]) * sound.samples[at];
  return last > first ? std::sqrt(sum / double(last - first)) : 0;
}

// Pictures in the file: one video packet each.
std::size_t videoPackets(const fs::path& file) {
  AVFormatContext* opened = nullptr;
  if (avformat_open_input(&opened, file.c_str(), nullptr, nullptr) < 0) die("cannot read the export");
  codec::InputFormatHandle input(opened);
  avformat_find_stream_info(input.get(), nullptr);
  // Without a video stream this is negative, no packet matches it, and the count stays 0.
  const int stream = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  codec::PacketHandle packet = codec::makePacket();
  std::size_t count = 0;
  while (av_read_frame(input.get(), packet.get()) >= 0) {
    // Counts only packets of the chosen stream and releases each one before the next read.
    count += packet->stream_index == stream;
    av_packet_unref(packet.get());
  }
  return count;
}

std::string loadAverage() {
  // The first field of /proc/loadavg is the one-minute load average.
  std::ifstream file("/proc/loadavg");
  std::string one;
  file >> one;
  return one;
}

}  // namespace

int main() {
  std::string pattern = (fs::temp_directory_path() / "kavio-export-bench-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place, so pattern becomes the folder's real path.
  if (!::mkdtemp(pattern.data())) die("cannot make a work folder");
  const fs::path home = pattern;
  // The source lies under home/Videos, one of the folders passed to the service below.
  const fs::path folder = home / "Videos" / "Mirelo";
  fs::create_directories(folder);
  const fs::path source = folder / "Busy screen.webm";

  std::printf("load-average-at-start: %s\n", loadAverage().c_str());
  auto generationStart = std::chrono::steady_clock::now();
  // Making the source is timed on its own and left out of the export figures.
  writeSource(source);
  std::printf("source-generation-seconds: %.1f\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - generationStart).count());

  exporter::testing::QueueHost host;
  exporter::ExportService service(host, {{home, home / "Videos", home / "Documents"}, home, {}});
  CommandRegistry commands;
  exporter::registerExportCommands(commands, service);
  const Json request = exportRequest(source, folder);

  const double cpuBefore = cpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  // begin_export yields the export_id that start_export needs, so the two calls must run in this
  // order.
  const Json begun = orDie(test_support::invokeNow(commands, "begin_export", Json::object()));
  orDie(test_support::invokeNow(commands, "start_export", {{"exportId", begun["export_id"]}, {"request", request}}));
  // Blocks until the export reports its outcome; wall and CPU time cover both commands and the
  // whole export.
  const Json result = host.waitForResult();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = cpuSeconds() - cpuBefore;
  if (result["outcome"] != "saved") die("the export failed: " + result.dump());

  const fs::path exported = result["recording"]["file_path"].get<std::string>();
  // 15 + 15 + 15 s of segments; at 30 fps this gives the 1350 frames expected below.
  const double edited = 45;
  const std::size_t frames = videoPackets(exported);
  const auto sound = codec::testing::readSound(exported);
  if (!sound) die("the export has no sound");
  // The reference level comes from 22 to 23 s, well away from the 2 s fades at each end.
  const double middle = rms(*sound, 22, 23);

  std::printf("cpu-cores: %u\n", std::thread::hardware_concurrency());
  std::printf("load-average-at-end: %s\n", loadAverage().c_str());
  std::printf("edited-duration-seconds: %.1f\n", edited);
  std::printf("export-wall-seconds: %.1f\n", wall);
  std::printf("export-cpu-seconds: %.1f\n", cpu);
  std::printf("frames-in-file: %zu\n", frames);
  std::printf("frames-expected: %.0f\n", edited * kRate);
  // The first second lies inside the fade-in, so it should read below zero; a level half the
  // middle's gives about -6.0.
  std::printf("loudness-first-second-vs-middle-db: %.1f\n", decibels(rms(*sound, 0, 1), middle));
  std::printf("loudness-last-second-vs-middle-db: %.1f\n", decibels(rms(*sound, edited - 1, edited), middle));
  // Seconds of edited video per second of wall time: a 30 s export gives 1.50.
  std::printf("export-speed-vs-realtime: %.2f\n", edited / wall);
  // Reached only after every check passed, since die exits before this point.
  fs::remove_all(home);
  return 0;
}
