/*
 * Builds the inputs and reads back the results for the compositor tests: a two-colour YUV frame
 * split down the middle, PNG bytes from FFmpeg's PNG encoder, single-colour RGBA images, one
 * output pixel turned back into RGB, and a per-channel tolerance check. twoColourFrame and
 * flatImage make the source pictures and the layers. encodePng turns an image into the bytes a
 * layer carries. rgbAt and near then compare composed output against the expected colours.
 */
#include "picture_helpers.h"

#include <cstdlib>
#include <stdexcept>

#include "export/colour_look.h"
#include "export/yuv_layers.h"

namespace kavio::exporter::testing {

codec::FrameHandle twoColourFrame(int width, int height, Rgb left, Rgb right) {
  auto frame = makeYuvFrame(width, height);
  if (!frame) throw std::runtime_error(frame.error());
  const YuvCode codes[2] = {yuvOf(left), yuvOf(right)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The bool picks from codes: columns below width / 2 take left. At width 320 the split falls
      // at column 160, so each 2 by 2 chroma sample lies wholly within one half; its four pixels
      // simply write it four times.
      const YuvCode& code = codes[x >= width / 2];
      (*frame)->data[0][y * (*frame)->linesize[0] + x] = code.y;
      (*frame)->data[1][(y / 2) * (*frame)->linesize[1] + x / 2] = code.u;
      (*frame)->data[2][(y / 2) * (*frame)->linesize[2] + x / 2] = code.v;
    }
  }
  return std::move(*frame);
}

std::vector<std::uint8_t> encodePng(const codec::RgbaImage& image) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PNG);
  codec::CodecContextHandle encoder(avcodec_alloc_context3(codec));
  encoder->width = image.width;
  encoder->height = image.height;
  encoder->pix_fmt = AV_PIX_FMT_RGBA;
  encoder->time_base = {1, 1};
  // Throws when the encoder cannot be opened, so the test fails with a message instead of working
  // on an unopened context.
  if (avcodec_open2(encoder.get(), codec, nullptr) < 0) throw std::runtime_error("no PNG encoder");
  codec::FrameHandle frame = codec::makeFrame();
  frame->format = AV_PIX_FMT_RGBA;
  frame->width = image.width;
  frame->height = image.height;
  av_frame_get_buffer(frame.get(), 0);
  for (int y = 0; y < image.height; ++y) {
    std::copy_n(&image.pixels[static_cast<std::size_t>(y) * image.width * 4], image.width * 4,
                frame->data[0] + y * frame->linesize[0]);
  }
  codec::PacketHandle packet = codec::makePacket();
  // Sending nullptr after the one frame flushes the encoder, so its single packet can be received
  // at once.
  avcodec_send_frame(encoder.get(), frame.get());
  avcodec_send_frame(encoder.get(), nullptr);
  if (avcodec_receive_packet(encoder.get(), packet.get()) < 0) throw std::runtime_error("PNG encoding failed");
  return {packet->data, packet->data + packet->size};
}

codec::RgbaImage flatImage(int width, int height, Rgb colour, std::uint8_t alpha) {
  codec::RgbaImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  for (std::size_t at = 0; at < image.pixels.size(); at += 4) {
    image.pixels[at] = static_cast<std::uint8_t>(colour.r);
    image.pixels[at + 1] = static_cast<std::uint8_t>(colour.g);
    image.pixels[at + 2] = static_cast<std::uint8_t>(colour.b);
    image.pixels[at + 3] = alpha;
  }
  return image;
}

codec::testing::RgbPixel rgbAt(const AVFrame& frame, int x, int y) {
  codec::ScalerHandle scaler;
  return codec::testing::rgbPixelAt(frame, x, y, scaler);
}

// The bounds are inclusive per channel: with tolerance 6, 186 matches 180 but 187 does not.
bool near(const codec::testing::RgbPixel& got, Rgb expected, int tolerance) {
  return std::abs(got.r - expected.r) <= tolerance && std::abs(got.g - expected.g) <= tolerance &&
         std::abs(got.b - expected.b) <= tolerance;
}

}  // namespace kavio::exporter::testing
