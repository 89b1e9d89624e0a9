#pragma once
// The send-frame / receive-packet loop every libavcodec encoder shares.
#include "codec/encoded_stream.h"

namespace kavio::codec {

// Sends `frame` (nullptr: drain) and passes every packet that is ready to
// `onPacket`, with the stream's time base already set on it.
Status encodeWithContext(AVCodecContext& context, const AVFrame* frame, AVPacket& scratch,
                         const PacketHandler& onPacket);

}  // namespace kavio::codec
