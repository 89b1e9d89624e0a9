/*
 * Reads media files back for the codec tests and reduces them to facts that are easy to compare.
 * readMedia opens a file, records each stream's codec name and size, each packet's stream,
 * millisecond timestamp, key flag and byte size, decodes video streams and keeps the centre pixel
 * of every frame. Failures are added to an error list instead of ending the read. readFrames and
 * readSound share openStream and decodeAll: the best stream of one type is opened and every
 * decoded frame is turned into full RGB24 pixels or interleaved float samples. A ScalerHandle
 * carries a swscale context from frame to frame, so it is only rebuilt when size or format
 * changes.
 */
#include "codec/media_reader.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
}

namespace kavio::codec::testing {
// Converts the whole frame to RGB and then reads one pixel. With SWS_POINT and full chroma
// interpolation each pixel uses its own chroma sample instead of a blended one.
RgbPixel rgbPixelAt(const AVFrame& frame, int x, int y, ScalerHandle& scaler) {
  // Each pixel with its own chroma, exactly rounded, by the BT.709 matrix in limited range.
  scaler.reset(sws_getCachedContext(scaler.release(), frame.width, frame.height,
                                    static_cast<AVPixelFormat>(frame.format), frame.width, frame.height,
                                    AV_PIX_FMT_RGB24, SWS_POINT | SWS_FULL_CHR_H_INT | SWS_ACCURATE_RND, nullptr,
                                    nullptr, nullptr));
  const int* coefficients = sws_getCoefficients(SWS_CS_ITU709);
  // Source range 0 is limited, destination range 1 is full. Brightness 0, with contrast and
  // saturation at 1<<16, which is 1.0 in 16.16 fixed point.
  sws_setColorspaceDetails(scaler.get(), coefficients, 0, coefficients, 1, 0, 1 << 16, 1 << 16);
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(frame.width) * frame.height * 3);
  std::uint8_t* planes[4] = {rgb.data(), nullptr, nullptr, nullptr};
  int strides[4] = {frame.width * 3, 0, 0, 0};
  sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
  // The offset into the packed RGB rows. At 640×480, the centre 320,240 gives (240×640+320)×3 =
  // 461760.
  const std::size_t at = (static_cast<std::size_t>(y) * frame.width + x) * 3;
  return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

MediaContents readMedia(const std::filesystem::path& file) {
  MediaContents contents;
  AVFormatContext* opened = nullptr;
  // If opening fails there is nothing to free yet, so the error is recorded and the partial
  // contents returned.
  if (int code = avformat_open_input(&opened, file.c_str(), nullptr, nullptr); code < 0) {
    contents.errors.push_back(avErrorText("open", code));
    return contents;
  }
  InputFormatHandle input(opened);
  if (int code = avformat_find_stream_info(input.get(), nullptr); code < 0) {
    contents.errors.push_back(avErrorText("stream info", code));
    return contents;
  }
  std::vector<CodecContextHandle> decoders;
  // Exactly one entry is pushed for each stream, in index order. That way stream_index can index
  // both streams and decoders.
  for (unsigned index = 0; index < input->nb_streams; ++index) {
    const AVCodecParameters* parameters = input->streams[index]->codecpar;
    contents.streams.push_back({avcodec_get_name(parameters->codec_id), parameters->width, parameters->height,
                                parameters->ch_layout.nb_channels});
    CodecContextHandle decoder;
    // Only video streams get a decoder. Other streams keep an empty handle, so their packets are
    // listed but never decoded.
    if (parameters->codec_type == AVMEDIA_TYPE_VIDEO) {
      // libavcodec's own VP8/VP9 decoders, as players use them.
      decoder.reset(avcodec_alloc_context3(avcodec_find_decoder(parameters->codec_id)));
      avcodec_parameters_to_context(decoder.get(), parameters);
      // Makes the decoder reject even minor bitstream damage, so damage shows up as a decode error
      // instead of being concealed.
      decoder->err_recognition = AV_EF_EXPLODE;
      // A decoder that fails to open is dropped, and its stream is then only listed.
      if (avcodec_open2(decoder.get(), nullptr, nullptr) < 0) decoder.reset();
    }
    decoders.push_back(std::move(decoder));
  }
  PacketHandle packet = makePacket();
  FrameHandle frame = makeFrame();
  ScalerHandle scaler;
  auto drain = [&](AVCodecContext& decoder) {
    // Takes every frame the decoder has ready. The loop ends when it asks for more input or
    // reaches its end.
    while (avcodec_receive_frame(&decoder, frame.get()) == 0) {
      contents.frame_centres.push_back(rgbPixelAt(*frame, frame->width / 2, frame->height / 2, scaler));
      av_frame_unref(frame.get());
    }
  };
  for (;;) {
    int code = av_read_frame(input.get(), packet.get());
    if (code == AVERROR_EOF) break;
    if (code < 0) {
      contents.errors.push_back(avErrorText("read", code));
      break;
    }
    const AVStream* stream = input->streams[packet->stream_index];
    // The pts is rescaled to milliseconds. A pts of 90000 in a 1/90000 time base becomes 1000.
    contents.packets.push_back({packet->stream_index,
                                av_rescale_q(packet->pts, stream->time_base, AVRational{1, 1000}),
                                (packet->flags & AV_PKT_FLAG_KEY) != 0, packet->size});
    if (AVCodecContext* decoder = decoders[packet->stream_index].get()) {
      // A rejected packet is recorded, but draining still goes on for frames that were already
      // decoded.
      if (int sent = avcodec_send_packet(decoder, packet.get()); sent < 0) {
        contents.errors.push_back(avErrorText("decode", sent));
      }
      drain(*decoder);
    }
    // Releases the packet's data so the same packet can be filled again by the next read.
    av_packet_unref(packet.get());
  }
  for (auto& decoder : decoders) {
    if (!decoder) continue;
    // A null packet puts the decoder into draining mode, so frames it still holds, such as delayed
    // ones, come out.
    avcodec_send_packet(decoder.get(), nullptr);
    drain(*decoder);
  }
  return contents;
}

namespace {

struct OpenedStream {
  InputFormatHandle input;
  // Stays -1 until a stream has been chosen.
  int stream = -1;
  CodecContextHandle decoder;
};

std::optional<OpenedStream> openStream(const std::filesystem::path& file, AVMediaType type) {
  AVFormatContext* opened = nullptr;
  if (avformat_open_input(&opened, file.c_str(), nullptr, nullptr) < 0) return std::nullopt;
  OpenedStream result;
  result.input.reset(opened);
  if (avformat_find_stream_info(result.input.get(), nullptr) < 0) return std::nullopt;
  const AVCodec* codec = nullptr;
  // Picks the stream libavformat thinks best for the type and finds a decoder for it in the same
  // call.
  result.stream = av_find_best_stream(result.input.get(), type, -1, -1, &codec, 0);
  // The file is refused when it has no stream of this type or no decoder for that stream.
  if (result.stream < 0 || !codec) return std::nullopt;
  result.decoder.reset(avcodec_alloc_context3(codec));
  avcodec_parameters_to_context(result.decoder.get(), result.input->streams[result.stream]->codecpar);
  if (avcodec_open2(result.decoder.get(), codec, nullptr) < 0) return std::nullopt;
  return result;
}

// Feeds every packet of the stream to the decoder and hands each frame to `take`.
template <class Take>
void decodeAll(OpenedStream& opened, Take take) {
  PacketHandle packet = makePacket();
  FrameHandle frame = makeFrame();
  auto drain = [&] {
    while (avcodec_receive_frame(opened.decoder.get(), frame.get()) == 0) {
      take(*frame);
      av_frame_unref(frame.get());
    }
  };
  // Packets of the other streams are read and dropped. Send errors are not checked, so a bad
  // packet only costs its frames.
  while (av_read_frame(opened.input.get(), packet.get()) >= 0) {
    if (packet->stream_index == opened.stream) {
      avcodec_send_packet(opened.decoder.get(), packet.get());
      drain();
    }
    av_packet_unref(packet.get());
  }
  // Flushes the decoder so its last buffered frames reach `take` too.
  avcodec_send_packet(opened.decoder.get(), nullptr);
  drain();
}

}  // namespace

std::vector<RgbFrame> readFrames(const std::filesystem::path& file) {
  std::vector<RgbFrame> frames;
  auto opened = openStream(file, AVMEDIA_TYPE_VIDEO);
  if (!opened) return frames;
  const AVRational base = opened->input->streams[opened->stream]->time_base;
  ScalerHandle scaler;
  decodeAll(*opened, [&](const AVFrame& frame) {
    // Uses the best-effort timestamp, rescaled to milliseconds in the stream's time base.
    RgbFrame rgb{frame.width, frame.height, av_rescale_q(frame.best_effort_timestamp, base, AVRational{1, 1000}), {}};
    rgb.rgb.resize(static_cast<std::size_t>(frame.width) * frame.height * 3);
    scaler.reset(sws_getCachedContext(scaler.release(), frame.width, frame.height,
                                      static_cast<AVPixelFormat>(frame.format), frame.width, frame.height,
                                      AV_PIX_FMT_RGB24, SWS_POINT | SWS_FULL_CHR_H_INT | SWS_ACCURATE_RND, nullptr,
                                      nullptr, nullptr));
    // BT.470BG-tagged frames use the BT.601 matrix. Every other tag, including untagged, uses
    // BT.709.
    const int* coefficients =
        sws_getCoefficients(frame.colorspace == AVCOL_SPC_BT470BG ? SWS_CS_ITU601 : SWS_CS_ITU709);
    // JPEG-range frames are read as full range and the rest as limited. The output is always full
    // range.
    sws_setColorspaceDetails(scaler.get(), coefficients, frame.color_range == AVCOL_RANGE_JPEG, coefficients, 1, 0,
                             1 << 16, 1 << 16);
    std::uint8_t* planes[4] = {rgb.rgb.data(), nullptr, nullptr, nullptr};
    int strides[4] = {frame.width * 3, 0, 0, 0};
    sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
    frames.push_back(std::move(rgb));
  });
  return frames;
}

std::optional<DecodedSound> readSound(const std::filesystem::path& file) {
  auto opened = openStream(file, AVMEDIA_TYPE_AUDIO);
  if (!opened) return std::nullopt;
  // Channel count and rate come from the decoder. The output keeps both, since no resampling is
  // done.
  DecodedSound sound{opened->decoder->ch_layout.nb_channels, opened->decoder->sample_rate, {}};
  ResamplerHandle resampler;
  decodeAll(*opened, [&](const AVFrame& frame) {
    // The converter is built once, from the first frame's layout and format. Only the sample
    // format changes, to interleaved float.
    if (!resampler) {
      SwrContext* made = nullptr;
      AVChannelLayout layout = {};
      av_channel_layout_copy(&layout, &frame.ch_layout);
      swr_alloc_set_opts2(&made, &layout, AV_SAMPLE_FMT_FLT, frame.sample_rate, &layout,
                          static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
      av_channel_layout_uninit(&layout);
      resampler.reset(made);
      swr_init(resampler.get());
    }
    const std::size_t first = sound.samples.size();
    // Grows the buffer by one frame of samples for every channel. Each frame is then converted
    // straight into the new tail.
    sound.samples.resize(first + static_cast<std::size_t>(frame.nb_samples) * sound.channels);
    auto* out = reinterpret_cast<std::uint8_t*>(sound.samples.data() + first);
    swr_convert(resampler.get(), &out, frame.nb_samples, const_cast<const std::uint8_t**>(frame.extended_data),
                frame.nb_samples);
  });
  return sound;
}

}  // namespace kavio::codec::testing
