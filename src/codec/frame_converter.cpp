/*
 * Converts packed four-byte RGB or BGR pictures into YUV 4:2:0 frames of one fixed output size,
 * scaling when the input size differs. makeOutputFrame builds a target with the right size, format
 * and colour tags. convert checks both the picture and that target, then reuses one cached
 * libswscale context. That context is rebuilt only when the input size, byte order or scaling flag
 * changes.
 */
#include "codec/frame_converter.h"

#include <string>

namespace kavio::codec {

FrameConverter::FrameConverter(int output_width, int output_height)
    : output_width_(output_width), output_height_(output_height) {}

Result<FrameHandle> FrameConverter::makeOutputFrame() const {
  FrameHandle frame = makeFrame();
  frame->format = AV_PIX_FMT_YUV420P;
  frame->width = output_width_;
  frame->height = output_height_;
  frame->colorspace = AVCOL_SPC_BT709;
  frame->color_range = AVCOL_RANGE_MPEG;
  if (int allocated = av_frame_get_buffer(frame.get(), 0); allocated < 0) {
    return fail(avErrorText("Could not allocate a video frame", allocated));
  }
  return frame;
}

Status FrameConverter::convert(const PackedPicture& picture, AVFrame& target) {
  // Each row must hold at least four bytes per pixel; a 1920-wide picture needs a stride of 7680
  // or more.
  if (!picture.pixels || picture.width < 1 || picture.height < 1 ||
      picture.stride < static_cast<std::size_t>(picture.width) * 4) {
    return fail("The picture to convert is empty or its rows are too short.");
  }
  if (target.width != output_width_ || target.height != output_height_ || target.format != AV_PIX_FMT_YUV420P) {
    return fail("The target frame does not match the converter's output.");
  }
  // If an encoder still references the frame's buffers, making it writable gives the frame fresh
  // buffers, so a frame already handed over is not changed.
  if (int writable = av_frame_make_writable(&target); writable < 0) {
    return fail(avErrorText("Could not write the video frame", writable));
  }
  const AVPixelFormat input = picture.order == PackedOrder::bgra ? AV_PIX_FMT_BGR0 : AV_PIX_FMT_RGB0;
  const bool scaled = picture.width != output_width_ || picture.height != output_height_;
  // Area averaging keeps text readable when a large screen is made smaller;
  // without scaling the flag only picks the plain conversion.
  const int flags = scaled ? SWS_AREA : SWS_POINT;
  // The old context is handed to sws_getCachedContext, which reuses it or frees it and builds
  // another. Resetting at once keeps the handle owning whatever comes back, including null.
  SwsContext* next = sws_getCachedContext(scaler_.release(), picture.width, picture.height, input, output_width_,
                                          output_height_, AV_PIX_FMT_YUV420P, flags, nullptr, nullptr, nullptr);
  scaler_.reset(next);
  if (!scaler_) {
    return fail("Could not convert a " + std::to_string(picture.width) + "x" + std::to_string(picture.height) +
                " picture to the video size.");
  }
  const int* coefficients = sws_getCoefficients(SWS_CS_ITU709);
  // Full-range RGB in, limited-range YUV out; brightness 0, contrast and
  // saturation at their neutral 1.0 in 16.16 fixed point.
  sws_setColorspaceDetails(scaler_.get(), coefficients, 1, coefficients, 0, 0, 1 << 16, 1 << 16);
  const std::uint8_t* sources[4] = {picture.pixels, nullptr, nullptr, nullptr};
  const int sourceStrides[4] = {static_cast<int>(picture.stride), 0, 0, 0};
  // The source is read as one packed plane. sws_scale returns the number of rows it wrote, so zero
  // or less means nothing was converted.
  int rows = sws_scale(scaler_.get(), sources, sourceStrides, 0, picture.height, target.data, target.linesize);
  if (rows <= 0) return fail("The picture could not be converted.");
  return done();
}

}  // namespace kavio::codec
