/*
 * Builds the capture-frame event's JSON text in one pass, appending the JPEG's Base64 straight
 * into a string whose capacity is reserved up front.
 */
#include "capture/frame_sink.h"

#include "capture/base64.h"

namespace kavio::capture {

std::string captureFramePayload(const EncodedFrame& frame) {
  constexpr std::string_view kHead = R"({"jpeg_base64":")";
  const std::string width = std::to_string(frame.width);
  const std::string height = std::to_string(frame.height);
  std::string payload;
  // The 24 covers the fixed key text after the Base64, which is 21 characters: the width and
  // height keys, their separators and the closing brace.
  payload.reserve(kHead.size() + base64Length(frame.jpeg.size()) + width.size() + height.size() + 24);
  payload += kHead;
  appendBase64(frame.jpeg, payload);
  payload += R"(","width":)";
  payload += width;
  payload += R"(,"height":)";
  payload += height;
  payload += '}';
  return payload;
}

}  // namespace kavio::capture
