/*
 * Turns one request into a finished WebM. It opens the source decoder, the optional sound, the
 * video encoder, the optional audio encoder and the muxer, and adds every stream before the muxer
 * begins. It then pulls composed frames in order, encoding each one and, after it, the sound up to
 * the same output time. After the last frame it drains the video encoder, hands out the remaining
 * sound, flushes the audio encoder and ends the muxer. Any failure returns at once with its error.
 */
#include "export/export_render.h"

#include <cmath>

#include "codec/audio_encoder.h"
#include "codec/video_decoder.h"
#include "codec/webm_muxer.h"
#include "export/composed_frames.h"
#include "export/edit_audio.h"
#include "export/frame_compositor.h"

namespace kavio::exporter {
namespace {

constexpr int kAudioRate = codec::AudioDecoder::kSampleRate;
// Keyframes every two seconds keep seeking in the exported file quick.
constexpr int kKeyframeSeconds = 2;

// Tries the request's codecs in the order given and returns the first encoder that opens. If none
// opens, the failures are joined with "; ". At 30 fps, keyframes fall every 60 frames.
Result<std::unique_ptr<codec::VideoEncoder>> openEncoder(const ExportRequest& request, const VideoEncoding& encoding) {
  std::string errors;
  for (codec::VideoCodec codec : request.output.codecs) {
    auto encoder = codec::openSoftwareVideoEncoder({.codec = codec,
                                                    .width = request.output.width,
                                                    .height = request.output.height,
                                                    .frame_rate = request.output.frame_rate,
                                                    .bits_per_second = request.output.bits_per_second,
                                                    .keyframe_interval = request.output.frame_rate * kKeyframeSeconds,
                                                    .threads = encoding.threads,
                                                    .speed = encoding.speed,
                                                    .realtime = encoding.realtime});
    if (encoder) return encoder;
    errors += (errors.empty() ? "" : "; ") + encoder.error();
  }
  return fail(errors);
}

}  // namespace

Result<RenderedExport> renderExport(const ExportRequest& request, const std::vector<StagedMedia>& media, int fd,
                                    const RenderControl& control, const VideoEncoding& encoding) {
  const EditTimeline timeline(request.segments, request.speed);
  auto decoder = codec::VideoDecoder::open(request.source);
  if (!decoder) return std::move(decoder).takeError();
  codec::VideoDecoder& source = **decoder;
  auto sound = EditAudio::open(request, timeline);
  if (!sound) return std::move(sound).takeError();
  // audio is null for a muted edit or a source without sound. sound keeps ownership for the rest
  // of the call.
  EditAudio* audio = sound->has_value() ? sound->value().get() : nullptr;

  auto video = openEncoder(request, encoding);
  if (!video) return std::move(video).takeError();
  std::unique_ptr<codec::AudioEncoder> audioEncoder;
  if (audio) {
    auto opened = codec::AudioEncoder::open({.channels = audio->channels()});
    if (!opened) return std::move(opened).takeError();
    audioEncoder = std::move(*opened);
  }
  auto muxer = codec::WebmMuxer::open(fd);
  if (!muxer) return std::move(muxer).takeError();
  codec::WebmMuxer& mux = **muxer;
  auto videoStream = mux.addStream(**video);
  if (!videoStream) return std::move(videoStream).takeError();
  // −1 marks "no audio stream". toAudio is only reached when audio exists.
  int audioStream = -1;
  if (audioEncoder) {
    auto added = mux.addStream(*audioEncoder);
    if (!added) return std::move(added).takeError();
    audioStream = *added;
  }
  // The muxer begins only after every stream has been added, before any packet is written.
  if (Status begun = mux.begin(); !begun) return std::move(begun).takeError();

  auto compositor = FrameCompositor::create(
      request, {{source.width(), source.height()}, source.colorMatrix(), source.fullRange()}, media);
  if (!compositor) return std::move(compositor).takeError();

  // These lambdas are the packet sinks the encoders write into. Each routes a packet to its own
  // stream index.
  auto toVideo = [&](AVPacket& packet) { return mux.write(*videoStream, packet); };
  auto toAudio = [&](AVPacket& packet) { return mux.write(audioStream, packet); };
  std::vector<float> samples;
  // One sample buffer is reused and cleared on each call. Without sound the function does nothing.
  auto encodeSoundUntil = [&](std::int64_t position) -> Status {
    if (!audio) return done();
    samples.clear();
    if (Status made = audio->produceUntil(position, samples); !made) return made;
    return audioEncoder->encode(samples, toAudio);
  };

  const int rate = request.output.frame_rate;
  const std::int64_t frames = timeline.countAt(rate);
  // ComposedFrames works ahead on its own thread. It is destroyed when this function returns,
  // early returns included, and that stops and joins the thread before the decoder and compositor
  // it refers to go away.
  ComposedFrames composed(source, **compositor, timeline, {request.output.width, request.output.height}, rate, frames);
  for (std::int64_t index = 0; index < frames; ++index) {
    // Cancellation is polled once per frame, so a cancel takes effect at the next frame boundary.
    if (control.cancelled && control.cancelled()) return fail(kCancelledText);
    auto frame = composed.next();
    if (!frame) return std::move(frame).takeError();
    if (Status encoded = (*video)->encode(frame->get(), toVideo); !encoded) return std::move(encoded).takeError();
    // Sound is produced up to the end of the frame just encoded. At 30 fps, index 29 gives 1 s,
    // which is 48000 samples.
    if (Status encoded = encodeSoundUntil(std::llround(static_cast<double>(index + 1) / rate * kAudioRate)); !encoded) {
      return std::move(encoded).takeError();
    }
    if (control.progress) control.progress(static_cast<double>(index + 1) / static_cast<double>(frames));
  }
  // Encoding null drains the encoder's delayed packets into the muxer.
  if (Status drained = (*video)->encode(nullptr, toVideo); !drained) return std::move(drained).takeError();
  if (audio) {
    // Rounding at frame boundaries can stop short of the track's end, so the rest is handed out
    // here before the encoder is flushed.
    if (Status rest = encodeSoundUntil(audio->total()); !rest) return std::move(rest).takeError();
    if (Status finished = audioEncoder->finish(toAudio); !finished) return std::move(finished).takeError();
  }
  if (Status ended = mux.end(); !ended) return std::move(ended).takeError();
  return RenderedExport{timeline.outputSeconds(), frames, audio != nullptr};
}

}  // namespace kavio::exporter
