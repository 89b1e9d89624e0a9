/*
 * Pushes one frame, or the end of input, into an encoder and passes each finished packet to a
 * callback, reusing one scratch packet for every packet.
 */
#include "codec/codec_context_encoding.h"

namespace kavio::codec {

Status encodeWithContext(AVCodecContext& context, const AVFrame* frame, AVPacket& scratch,
                         const PacketHandler& onPacket) {
  int sent = avcodec_send_frame(&context, frame);
  // Draining twice is harmless: the second call has nothing more to give.
  if (sent == AVERROR_EOF && !frame) return done();
  if (sent < 0) return fail(avErrorText("The encoder refused a frame", sent));
  for (;;) {
    int received = avcodec_receive_packet(&context, &scratch);
    // EAGAIN means the encoder wants another frame before it gives more, and EOF means a drain is
    // finished; neither is an error.
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return done();
    if (received < 0) return fail(avErrorText("The encoder failed", received));
    scratch.time_base = context.time_base;
    Status handled = onPacket(scratch);
    av_packet_unref(&scratch);
    if (!handled) return handled;
  }
}

}  // namespace kavio::codec
