/*
 * Decodes the first audio stream of a media file into one mono float track at the stream's own
 * rate, and finds the first loud sample in that track. The file is opened with libavformat and the
 * best audio stream is chosen. Each packet of that stream goes to a libavcodec decoder, and the
 * frames it has ready are drained after every accepted packet. A final null packet flushes the
 * decoder, and one more drain keeps the frames it still held. If opening, probing, finding a
 * stream or opening the decoder fails, the result has sample_rate 0 and no samples.
 */
#include "decoded_audio.h"

#include <cmath>

#include "codec/av_handles.h"

namespace kavio::recording::testing {

DecodedAudio decodeAudio(const std::filesystem::path& file) {
  using namespace codec;
  DecodedAudio decoded;
  AVFormatContext* opened = nullptr;
  if (avformat_open_input(&opened, file.c_str(), nullptr, nullptr) < 0) return decoded;
  InputFormatHandle input(opened);
  if (avformat_find_stream_info(input.get(), nullptr) < 0) return decoded;
  const int stream = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (stream < 0) return decoded;
  const AVCodecParameters* parameters = input->streams[stream]->codecpar;
  CodecContextHandle decoder(avcodec_alloc_context3(avcodec_find_decoder(parameters->codec_id)));
  // The stream's codec parameters are copied into the fresh context before opening, so the decoder
  // knows the stream's sample format, rate and channel layout.
  avcodec_parameters_to_context(decoder.get(), parameters);
  if (avcodec_open2(decoder.get(), nullptr, nullptr) < 0) return decoded;
  decoded.sample_rate = decoder->sample_rate;
  PacketHandle packet = makePacket();
  FrameHandle frame = makeFrame();
  auto drain = [&] {
    while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
      const int channels = frame->ch_layout.nb_channels;
      for (int i = 0; i < frame->nb_samples; ++i) {
        float sum = 0;
        for (int channel = 0; channel < channels; ++channel) {
          // Planar float keeps each channel in its own plane, indexed by sample. Any other format
          // is read as interleaved float, where channel c of sample i sits at i * channels + c.
          if (frame->format == AV_SAMPLE_FMT_FLTP) sum += reinterpret_cast<const float*>(frame->data[channel])[i];
          else sum += reinterpret_cast<const float*>(frame->data[0])[i * channels + channel];
        }
        // The channels are averaged. For example, a left of 0.8 and a right of 0.0 give 0.4.
        decoded.samples.push_back(sum / float(channels));
      }
      // The frame is unreferenced before the next receive, so its buffers are released once its
      // samples are copied.
      av_frame_unref(frame.get());
    }
  };
  while (av_read_frame(input.get(), packet.get()) >= 0) {
    // Packets of other streams are skipped. A packet the decoder refuses is dropped without
    // draining.
    if (packet->stream_index == stream && avcodec_send_packet(decoder.get(), packet.get()) >= 0) drain();
    av_packet_unref(packet.get());
  }
  // A null packet puts the decoder into draining mode, so the frames it still buffers come out in
  // the drain that follows.
  avcodec_send_packet(decoder.get(), nullptr);
  drain();
  return decoded;
}

double firstLoudSample(const DecodedAudio& audio, float threshold, double from) {
  // The start index is seconds times rate, clamped at 0 for a negative from. For example, a from
  // of 1.5 at 48000 Hz starts at sample 72000.
  for (std::size_t i = std::size_t(std::max(0.0, from * audio.sample_rate)); i < audio.samples.size(); ++i)
    if (std::fabs(audio.samples[i]) >= threshold) return double(i) / audio.sample_rate;
  // -1 is also returned when from lies past the end, or when nothing was decoded.
  return -1;
}

}  // namespace kavio::recording::testing
