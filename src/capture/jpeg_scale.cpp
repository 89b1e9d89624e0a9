/*
 * Turns a picture into JPEG bytes. encodeScaled rejects a zero maximum width and passes empty
 * pictures straight through. Any other picture wider than the limit is narrowed by the encoder's
 * TriangleScaler into its own buffer, and the result is compressed with libjpeg-turbo. The
 * compressor handle is created once in the constructor and reused for every encode; if creation
 * fails the handle is null and encode fails. encodeScaledJpeg and thumbnailDataUrl build a fresh
 * encoder on each call, so they keep no filters or buffers between calls.
 */
#include "capture/jpeg_scale.h"

#include <turbojpeg.h>

#include "capture/base64.h"

namespace kavio::capture {

JpegEncoder::JpegEncoder() : handle_(tjInitCompress()) {}

JpegEncoder::~JpegEncoder() {
  if (handle_ != nullptr) tjDestroy(handle_);
}

ImageView JpegEncoder::scaleToWidth(const ImageView& image, std::uint32_t maxWidth) {
  // A picture that is already narrow enough comes back as the same view, with its pixels
  // untouched.
  if (image.width <= maxWidth) return image;
  scaler_.resize(image, maxWidth, scaledHeight(image.width, image.height, maxWidth), scaled_);
  // This view points into scaled_, so it stays valid only until the next scale on this encoder
  // overwrites it.
  return scaled_.view();
}

Result<std::vector<std::uint8_t>> JpegEncoder::encode(const ImageView& image, int quality) {
  if (handle_ == nullptr) return fail(tjGetErrorStr2(nullptr));
  // The X byte is skipped by the colour converter itself, which is how the
  // alpha channel is dropped without a copy of the picture.
  const int format = image.order == ChannelOrder::bgra ? TJPF_BGRX : TJPF_RGBX;
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  const int status = tjCompress2(handle_, image.pixels, static_cast<int>(image.width), static_cast<int>(image.stride),
                                 static_cast<int>(image.height), format, &jpeg, &size, TJSAMP_420, quality, 0);
  if (status != 0) {
    // The output buffer is released on failure as well, because the library may already have
    // allocated it.
    tjFree(jpeg);
    return fail(tjGetErrorStr2(handle_));
  }
  // The bytes are copied into a vector, so the caller owns them and libjpeg-turbo's buffer can be
  // freed right away.
  std::vector<std::uint8_t> bytes(jpeg, jpeg + size);
  tjFree(jpeg);
  return bytes;
}

Result<std::vector<std::uint8_t>> JpegEncoder::encodeScaled(const ImageView& image, int quality,
                                                            std::uint32_t maxWidth) {
  if (maxWidth == 0) return fail("the maximum width must be at least 1 pixel");
  // An empty picture goes straight to the encoder, whose error text says why.
  if (image.width == 0 || image.height == 0) return encode(image, quality);
  return encode(scaleToWidth(image, maxWidth), quality);
}

Result<std::vector<std::uint8_t>> encodeScaledJpeg(const ImageView& image, int quality, std::uint32_t maxWidth) {
  JpegEncoder encoder;
  return encoder.encodeScaled(image, quality, maxWidth);
}

std::optional<std::string> thumbnailDataUrl(const ImageView& image) {
  // Any encoding failure gives nullopt; the error text is dropped.
  auto jpeg = encodeScaledJpeg(image, kThumbnailQuality, kThumbnailMaxWidth);
  if (!jpeg) return std::nullopt;
  std::string url = "data:image/jpeg;base64,";
  appendBase64(*jpeg, url);
  return url;
}

}  // namespace kavio::capture
