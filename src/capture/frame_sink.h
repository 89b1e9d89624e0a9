#pragma once
// Where the capture worker hands its frames. The shell implements it; the
// capture code never sees a window, a page or the UI thread.
#include <cstdint>
#include <string>
#include <vector>

namespace kavio::capture {

struct EncodedFrame {
  std::vector<std::uint8_t> jpeg;  // at most 1920 pixels wide
  std::uint32_t width = 0;         // size of the source before scaling
  std::uint32_t height = 0;
};

class FrameSink {
 public:
  virtual ~FrameSink() = default;

  // Called on a capture worker thread; must be cheap and thread-safe. The
  // implementation hands the frame to the UI thread and keeps only the newest
  // frame not yet delivered: a frame replaces an older undelivered one instead
  // of queueing behind it, so a slow page sees fresh pictures, never a backlog.
  // Frames go only to windows listening for "mirelo://capture-frame".
  virtual void deliverFrame(EncodedFrame frame) = 0;

  // Whether any window listens for "mirelo://capture-frame" now (an atomic
  // read). While nobody does, the worker skips grabbing and encoding.
  virtual bool hasListeners() const = 0;
};

// The event's JSON text, keys in this order:
// {"jpeg_base64":"<standard Base64 with padding>","width":W,"height":H}.
// Built by hand: Base64 needs no escaping and a JSON library would copy the
// half-megabyte string once more. Cheap enough for the worker thread.
std::string captureFramePayload(const EncodedFrame& frame);

}  // namespace kavio::capture
