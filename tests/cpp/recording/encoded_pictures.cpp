/*
 * Builds one still picture for tests. The caller's pixel function fills an RGBA frame. swscale
 * then converts that frame by point sampling into the encoder's pixel format. The named encoder
 * receives that single frame followed by a flush, and every packet it then emits is appended to
 * the returned bytes. An unknown encoder name, or an encoder that will not open, gives an empty
 * vector.
 */
#include "encoded_pictures.h"

#include <cstring>

#include "codec/av_handles.h"

namespace kavio::recording::testing {

using codec::FrameHandle;

std::vector<std::uint8_t> encodePicture(const char* encoderName, AVPixelFormat format, int width, int height,
                                        const std::function<std::array<std::uint8_t, 4>(int, int)>& pixel) {
  const AVCodec* encoder = avcodec_find_encoder_by_name(encoderName);
  if (!encoder) return {};
  codec::CodecContextHandle context(avcodec_alloc_context3(encoder));
  context->width = width;
  context->height = height;
  context->pix_fmt = format;
  // The context gets a time base before avcodec_open2. The single frame is stamped pts 0 on it.
  context->time_base = {1, 25};
  if (avcodec_open2(context.get(), encoder, nullptr) < 0) return {};
  FrameHandle rgba = codec::makeFrame();
  rgba->format = AV_PIX_FMT_RGBA;
  rgba->width = width;
  rgba->height = height;
  av_frame_get_buffer(rgba.get(), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) std::memcpy(rgba->data[0] + y * rgba->linesize[0] + x * 4, pixel(x, y).data(), 4);
  FrameHandle input = codec::makeFrame();
  input->format = format;
  input->width = width;
  input->height = height;
  av_frame_get_buffer(input.get(), 0);
  // The input and output sizes are equal, so only the pixel format changes. SWS_POINT takes each
  // output sample from one source pixel rather than filtering across neighbours.
  codec::ScalerHandle scaler(sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, format, SWS_POINT, nullptr,
                                            nullptr, nullptr));
  sws_scale(scaler.get(), rgba->data, rgba->linesize, 0, height, input->data, input->linesize);
  input->pts = 0;
  std::vector<std::uint8_t> bytes;
  codec::PacketHandle packet = codec::makePacket();
  avcodec_send_frame(context.get(), input.get());
  // A null frame straight after the only frame flushes the encoder. The receive loop then collects
  // every packet and stops once the encoder reports it has no more.
  avcodec_send_frame(context.get(), nullptr);
  while (avcodec_receive_packet(context.get(), packet.get()) == 0) {
    bytes.insert(bytes.end(), packet->data, packet->data + packet->size);
    av_packet_unref(packet.get());
  }
  return bytes;
}


}  // namespace kavio::recording::testing
