/*
 * Decodes PNG bytes, or the first picture of any file libavformat opens, into straight RGBA at the
 * picture's own size, and resizes RGBA images with bilinear filtering. Each call opens its own
 * decoder, packet, frame and scaler and releases them on return, so nothing carries over between
 * calls.
 */
#include "codec/still_image.h"

#include <string>

#include "codec/av_handles.h"

namespace kavio::codec {
namespace {

// Converts any decoded pixel layout to tightly packed RGBA at the same size, with a scaler made
// and freed for each call.
Result<RgbaImage> toRgba(const AVFrame& frame) {
  if (frame.width < 1 || frame.height < 1) return fail("The picture is empty.");
  RgbaImage image{frame.width, frame.height, {}};
  // Four bytes per pixel and no padding: 1920x1080 takes 8,294,400 bytes.
  image.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height * 4);
  ScalerHandle scaler(sws_getContext(frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), frame.width,
                                     frame.height, AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr));
  if (!scaler) return fail("The picture's pixel layout cannot be converted.");
  std::uint8_t* planes[4] = {image.pixels.data(), nullptr, nullptr, nullptr};
  const int strides[4] = {frame.width * 4, 0, 0, 0};
  sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
  return image;
}

// Sends `packet` (nullptr: drain) and takes the first picture that comes out.
Result<bool> takePicture(AVCodecContext& decoder, const AVPacket* packet, AVFrame& frame) {
  // AVERROR_EOF on send means the decoder is already draining; a waiting frame can still be
  // received.
  const int sent = avcodec_send_packet(&decoder, packet);
  if (sent < 0 && sent != AVERROR_EOF) return fail(avErrorText("Could not decode the picture", sent));
  const int received = avcodec_receive_frame(&decoder, &frame);
  if (received == 0) return true;
  // Needing more input and having nothing left both report false, leaving the caller to drain or
  // fail.
  if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return false;
  return fail(avErrorText("Could not decode the picture", received));
}

}  // namespace

// The whole PNG goes in as one packet. If that gives no picture, the decoder is drained once
// before the call fails.
Result<RgbaImage> decodePng(std::span<const std::uint8_t> bytes) {
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_PNG);
  if (!codec) return fail("This system's FFmpeg has no PNG decoder.");
  CodecContextHandle decoder(avcodec_alloc_context3(codec));
  if (!decoder) return fail("Could not allocate the PNG decoder.");
  if (int code = avcodec_open2(decoder.get(), codec, nullptr); code < 0) {
    return fail(avErrorText("Could not start the PNG decoder", code));
  }
  PacketHandle packet = makePacket();
  // The buffer is sized to the PNG's bytes, and av_new_packet adds FFmpeg's zeroed padding after
  // them.
  if (int code = av_new_packet(packet.get(), static_cast<int>(bytes.size())); code < 0) {
    return fail(avErrorText("Could not hold the PNG", code));
  }
  std::copy(bytes.begin(), bytes.end(), packet->data);
  FrameHandle frame = makeFrame();
  auto got = takePicture(*decoder, packet.get(), *frame);
  // A decoder that holds the picture until the end of input gives it up on a drain with a null
  // packet.
  if (got && !*got) got = takePicture(*decoder, nullptr, *frame);
  if (!got) return std::move(got).takeError();
  // Decoding worked but produced no frame, so the call reports an empty PNG rather than returning
  // an empty image.
  if (!*got) return fail("The PNG holds no picture.");
  return toRgba(*frame);
}

// Reads packets from the best video stream until one decodes to a picture; if the file ends first,
// the decoder is drained.
Result<RgbaImage> decodeImageFile(const std::filesystem::path& file) {
  AVFormatContext* opened = nullptr;
  // On failure avformat_open_input frees the context and nulls the pointer, so the handle wraps it
  // only after success.
  if (int code = avformat_open_input(&opened, file.c_str(), nullptr, nullptr); code < 0) {
    return fail(avErrorText("Could not open the picture", code));
  }
  InputFormatHandle input(opened);
  if (int code = avformat_find_stream_info(input.get(), nullptr); code < 0) {
    return fail(avErrorText("Could not read the picture", code));
  }
  const AVCodec* codec = nullptr;
  const int stream = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (stream < 0 || !codec) return fail("The file holds no picture that can be decoded.");
  CodecContextHandle decoder(avcodec_alloc_context3(codec));
  if (!decoder) return fail("Could not allocate the picture decoder.");
  // Gives the decoder the stream's size, format and extradata before it is opened.
  avcodec_parameters_to_context(decoder.get(), input->streams[stream]->codecpar);
  if (int code = avcodec_open2(decoder.get(), codec, nullptr); code < 0) {
    return fail(avErrorText("Could not start the picture decoder", code));
  }
  PacketHandle packet = makePacket();
  FrameHandle frame = makeFrame();
  for (;;) {
    const int read = av_read_frame(input.get(), packet.get());
    // A read error and the end of the file both stop reading; the drain below then takes any
    // buffered picture.
    if (read < 0) break;
    if (packet->stream_index != stream) {
      av_packet_unref(packet.get());
      continue;
    }
    auto got = takePicture(*decoder, packet.get(), *frame);
    av_packet_unref(packet.get());
    if (!got) return std::move(got).takeError();
    if (*got) return toRgba(*frame);
  }
  // The final drain returns a picture the decoder held back until its input ended.
  auto got = takePicture(*decoder, nullptr, *frame);
  if (!got) return std::move(got).takeError();
  if (!*got) return fail("The file holds no picture.");
  return toRgba(*frame);
}

Result<RgbaImage> scaleImage(const RgbaImage& image, int width, int height) {
  // scaleImage(image, 0, 100) gives an empty image rather than an error.
  if (width < 1 || height < 1) return RgbaImage{};
  // At the same size a copy is returned and no scaler is made.
  if (width == image.width && height == image.height) return image;
  // The target is allocated at its full size up front: 200x100 takes 80,000 bytes.
  RgbaImage scaled{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  ScalerHandle scaler(sws_getContext(image.width, image.height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_RGBA,
                                     SWS_BILINEAR, nullptr, nullptr, nullptr));
  if (!scaler) return fail("Could not resize a " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                           " picture.");
  const std::uint8_t* sources[4] = {image.pixels.data(), nullptr, nullptr, nullptr};
  const int sourceStrides[4] = {image.width * 4, 0, 0, 0};
  std::uint8_t* targets[4] = {scaled.pixels.data(), nullptr, nullptr, nullptr};
  const int targetStrides[4] = {width * 4, 0, 0, 0};
  // All source rows are scaled in one call into the packed target buffer.
  sws_scale(scaler.get(), sources, sourceStrides, 0, image.height, targets, targetStrides);
  return scaled;
}

}  // namespace kavio::codec
