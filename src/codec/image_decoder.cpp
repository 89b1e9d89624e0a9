/*
 * Decodes WebP, PNG and JPEG bytes, or the first picture of any file libavformat opens. The
 * pictures become either RGBA at their own size or YUVA 4:2:0 frames at an even overlay size in
 * BT.709 limited range. ImageDecoder keeps one open decoder per codec, one packet, one decoded
 * frame and one cached scaler. That makes decodePicture's result valid only until the next call,
 * and each picture is flushed out of its decoder before the next one. The free functions make
 * their own decoder and scaler on every call.
 */
#include "codec/image_decoder.h"

#include <cstring>
#include <string>

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace kavio::codec {
namespace {

// Only the leading bytes decide the codec. WebP needs "RIFF" at offset 0 and "WEBP" at offset 8,
// so a buffer shorter than 12 bytes is never WebP. Anything unrecognised gives AV_CODEC_ID_NONE.
AVCodecID codecOf(std::span<const std::uint8_t> bytes) {
  auto startsWith = [&](std::size_t at, const char* text) {
    const std::size_t length = std::strlen(text);
    // The length is checked before memcmp, so a short buffer is never read past its end.
    return bytes.size() >= at + length && std::memcmp(bytes.data() + at, text, length) == 0;
  };
  if (startsWith(0, "RIFF") && startsWith(8, "WEBP")) return AV_CODEC_ID_WEBP;
  if (startsWith(0, "\x89PNG\r\n\x1a\n")) return AV_CODEC_ID_PNG;
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return AV_CODEC_ID_MJPEG;
  return AV_CODEC_ID_NONE;
}

// JPEG's full-range formats under their plain names: the range is passed to
// the scaler explicitly (the "J" formats are deprecated there).
AVPixelFormat withoutFullRangeAlias(AVPixelFormat format, bool& fullRange) {
  // fullRange is only ever set here, never cleared, so the value the caller took from the frame's
  // colour range survives for formats without an alias.
  switch (format) {
    case AV_PIX_FMT_YUVJ420P: fullRange = true; return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P: fullRange = true; return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P: fullRange = true; return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P: fullRange = true; return AV_PIX_FMT_YUV440P;
    default: return format;
  }
}

// Sends `packet` (nullptr: drain) and takes the first picture that comes out.
Result<bool> takePicture(AVCodecContext& decoder, const AVPacket* packet, AVFrame& frame) {
  // AVERROR_EOF from sending means the decoder is already draining; a frame may still be waiting,
  // so receiving is tried anyway.
  const int sent = avcodec_send_packet(&decoder, packet);
  if (sent < 0 && sent != AVERROR_EOF) return fail(avErrorText("The picture could not be decoded", sent));
  const int received = avcodec_receive_frame(&decoder, &frame);
  if (received == 0) return true;
  // Both "needs more input" and "nothing left after a drain" report false rather than an error, so
  // the caller decides whether to drain or give up.
  if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return false;
  return fail(avErrorText("The picture could not be decoded", received));
}

Result<RgbaImage> toRgba(const AVFrame& frame) {
  if (frame.width < 1 || frame.height < 1) return fail("The picture is empty.");
  RgbaImage image{frame.width, frame.height, {}};
  // Four bytes per pixel and no row padding, so 640x480 takes 1,228,800 bytes. The size_t cast
  // keeps the product out of int arithmetic.
  image.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height * 4);
  // The size is the same in and out, so only the pixel layout changes, and point sampling is
  // enough.
  ScalerHandle scaler(sws_getContext(frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), frame.width,
                                     frame.height, AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr));
  if (!scaler) return fail("The picture's pixel layout cannot be converted.");
  std::uint8_t* planes[4] = {image.pixels.data(), nullptr, nullptr, nullptr};
  // Output rows are packed at width * 4 bytes to match RgbaImage's layout.
  const int strides[4] = {frame.width * 4, 0, 0, 0};
  sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
  return image;
}

// 4:2:0 halves the colour planes in both directions, so overlay sizes must be even and at least 2.
// For example, 100x50 passes, while 101x50 and 0x0 fail.
bool evenSize(int width, int height) { return width >= 2 && height >= 2 && width % 2 == 0 && height % 2 == 0; }

}  // namespace

// Each codec's decoder is opened once and kept in decoders_ for later pictures. A failure caches
// nothing, so the next call tries again.
Result<AVCodecContext*> ImageDecoder::decoderFor(AVCodecID codec) {
  if (auto found = decoders_.find(codec); found != decoders_.end()) return found->second.get();
  const AVCodec* decoder = avcodec_find_decoder(codec);
  if (!decoder) return fail(std::string("This system's FFmpeg cannot decode ") + avcodec_get_name(codec) + " pictures.");
  CodecContextHandle context(avcodec_alloc_context3(decoder));
  if (!context) return fail("Could not allocate a picture decoder.");
  context->thread_count = 1;  // small pictures, one at a time
  if (int opened = avcodec_open2(context.get(), decoder, nullptr); opened < 0) {
    return fail(avErrorText("Could not start the picture decoder", opened));
  }
  // The raw pointer stays valid after the move because the map now owns that same context.
  AVCodecContext* raw = context.get();
  decoders_.emplace(codec, std::move(context));
  return raw;
}

Result<const AVFrame*> ImageDecoder::decodePicture(std::span<const std::uint8_t> bytes) {
  const AVCodecID codec = codecOf(bytes);
  if (codec == AV_CODEC_ID_NONE) return fail("The picture is not WebP, PNG or JPEG.");
  auto decoder = decoderFor(codec);
  if (!decoder) return std::move(decoder).takeError();

  // Clears whatever the previous picture left in the shared packet before new data is allocated
  // into it.
  av_packet_unref(packet_.get());
  // av_new_packet adds FFmpeg's zeroed input padding after the buffer, so only the picture's own
  // bytes are copied in.
  if (int made = av_new_packet(packet_.get(), int(bytes.size())); made < 0) {
    return fail(avErrorText("Could not hold the picture", made));
  }
  std::memcpy(packet_->data, bytes.data(), bytes.size());
  // Each picture stands alone. The PNG decoder would otherwise take an
  // unflagged picture for a change to the previous one and add the two up.
  packet_->flags |= AV_PKT_FLAG_KEY;
  av_frame_unref(decoded_.get());
  auto got = takePicture(**decoder, packet_.get(), *decoded_);
  // A decoder that holds the picture back until the input ends gives it up when drained with a
  // null packet.
  if (got && !*got) got = takePicture(**decoder, nullptr, *decoded_);
  // Ready for the next picture, whatever became of this one.
  avcodec_flush_buffers(*decoder);
  if (!got) return std::move(got).takeError();
  if (!*got) return fail("The picture could not be decoded: it holds no picture.");
  // Points into decoded_, which the next decodePicture call unrefs and overwrites.
  return decoded_.get();
}

Result<FrameHandle> ImageDecoder::decode(std::span<const std::uint8_t> bytes, int width, int height) {
  // An odd or too-small size fails before any decoding is done.
  if (!evenSize(width, height)) return fail("A picture must be scaled to an even size.");
  auto picture = decodePicture(bytes);
  if (!picture) return std::move(picture).takeError();
  return scaleToOverlay(**picture, width, height);
}

Result<RgbaImage> ImageDecoder::decodeRgba(std::span<const std::uint8_t> bytes) {
  auto picture = decodePicture(bytes);
  if (!picture) return std::move(picture).takeError();
  return toRgba(**picture);
}

Result<FrameHandle> ImageDecoder::scaleToOverlay(const AVFrame& picture, int width, int height) {
  if (!evenSize(width, height)) return fail("A picture must be scaled to an even size.");
  // Starts from the frame's own range tag; withoutFullRangeAlias can also turn it on for JPEG's J
  // formats.
  bool fullRange = picture.color_range == AVCOL_RANGE_JPEG;
  const AVPixelFormat input = withoutFullRangeAlias(AVPixelFormat(picture.format), fullRange);
  // The same cached-context pattern as the frame converter: the old scaler is reused when size and
  // format match, and replaced otherwise.
  SwsContext* next = sws_getCachedContext(scaler_.release(), picture.width, picture.height, input, width, height,
                                          AV_PIX_FMT_YUVA420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
  scaler_.reset(next);
  if (!scaler_) return fail("Could not scale the picture to the overlay's size.");
  // RGB sources are marked full range, like full-range YUV; every other source is taken as limited
  // range.
  const bool rgbInput = (av_pix_fmt_desc_get(input)->flags & AV_PIX_FMT_FLAG_RGB) != 0;
  // Pictures come as BT.601 unless they say otherwise; the video is BT.709.
  const int sourceSpace = picture.colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_ITU601;
  // The source matrix follows the picture's tag, and the destination is always BT.709 limited
  // range (0), with neutral brightness, contrast and saturation.
  sws_setColorspaceDetails(scaler_.get(), sws_getCoefficients(sourceSpace), rgbInput || fullRange ? 1 : 0,
                           sws_getCoefficients(SWS_CS_ITU709), 0, 0, 1 << 16, 1 << 16);

  FrameHandle target = makeFrame();
  target->format = AV_PIX_FMT_YUVA420P;
  target->width = width;
  target->height = height;
  if (int allocated = av_frame_get_buffer(target.get(), 0); allocated < 0) {
    return fail(avErrorText("Could not allocate the overlay picture", allocated));
  }
  sws_scale(scaler_.get(), picture.data, picture.linesize, 0, picture.height, target->data, target->linesize);
  // For a source without alpha, the fourth plane is set to 255 row by row at its own linesize, so
  // the overlay is fully opaque.
  if (!(av_pix_fmt_desc_get(input)->flags & AV_PIX_FMT_FLAG_ALPHA)) {
    for (int row = 0; row < height; ++row) std::memset(target->data[3] + row * target->linesize[3], 255, std::size_t(width));
  }
  return target;
}

// Opens the file through libavformat, so any container and codec it knows can supply the picture.
Result<RgbaImage> decodeImageFile(const std::filesystem::path& file) {
  AVFormatContext* opened = nullptr;
  // avformat_open_input frees the context and leaves the pointer null on failure, so the handle is
  // made only after success.
  if (int code = avformat_open_input(&opened, file.c_str(), nullptr, nullptr); code < 0) {
    return fail(avErrorText("Could not open the picture", code));
  }
  InputFormatHandle input(opened);
  if (int code = avformat_find_stream_info(input.get(), nullptr); code < 0) {
    return fail(avErrorText("Could not read the picture", code));
  }
  const AVCodec* codec = nullptr;
  // Picks the video stream libavformat ranks best and returns its decoder through codec.
  const int stream = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (stream < 0 || !codec) return fail("The file holds no picture that can be decoded.");
  CodecContextHandle decoder(avcodec_alloc_context3(codec));
  if (!decoder) return fail("Could not allocate the picture decoder.");
  // Copies the stream's size, format and extradata into the decoder so it can read that stream's
  // packets.
  avcodec_parameters_to_context(decoder.get(), input->streams[stream]->codecpar);
  if (int code = avcodec_open2(decoder.get(), codec, nullptr); code < 0) {
    return fail(avErrorText("Could not start the picture decoder", code));
  }
  PacketHandle packet = makePacket();
  FrameHandle frame = makeFrame();
  for (;;) {
    const int read = av_read_frame(input.get(), packet.get());
    // A read error and the end of the file both end the loop; whatever the decoder still holds is
    // drained below.
    if (read < 0) break;
    if (packet->stream_index != stream) {
      av_packet_unref(packet.get());
      continue;
    }
    auto got = takePicture(*decoder, packet.get(), *frame);
    av_packet_unref(packet.get());
    if (!got) return std::move(got).takeError();
    // The first picture decoded from the chosen stream ends the search; packets after it are never
    // read.
    if (*got) return toRgba(*frame);
  }
  // A decoder that buffered the picture is drained with a null packet once the file gives no more
  // packets.
  auto got = takePicture(*decoder, nullptr, *frame);
  if (!got) return std::move(got).takeError();
  if (!*got) return fail("The file holds no picture.");
  return toRgba(*frame);
}

Result<RgbaImage> scaleImage(const RgbaImage& image, int width, int height) {
  // A width or height of zero or less gives an empty image, not an error.
  if (width < 1 || height < 1) return RgbaImage{};
  // At the same size the image is copied unscaled.
  if (width == image.width && height == image.height) return image;
  RgbaImage scaled{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  // A new bilinear scaler is made for each call and freed by its handle on return.
  ScalerHandle scaler(sws_getContext(image.width, image.height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_RGBA,
                                     SWS_BILINEAR, nullptr, nullptr, nullptr));
  if (!scaler) return fail("Could not resize a " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                           " picture.");
  const std::uint8_t* sources[4] = {image.pixels.data(), nullptr, nullptr, nullptr};
  const int sourceStrides[4] = {image.width * 4, 0, 0, 0};
  std::uint8_t* targets[4] = {scaled.pixels.data(), nullptr, nullptr, nullptr};
  const int targetStrides[4] = {width * 4, 0, 0, 0};
  sws_scale(scaler.get(), sources, sourceStrides, 0, image.height, targets, targetStrides);
  return scaled;
}

}  // namespace kavio::codec
