#pragma once

#include "convert/engine/encoder.h"
#include "convert/engine/output_settings.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace tollimar::engine {

// The picture an encoder gets: size, rate and pixel format after the
// settings, the encoder's limits and the container's limits.
struct VideoFormat {
  int width = 0;
  int height = 0;
  AVRational frame_rate{25, 1};
  AVPixelFormat pix_fmt = AV_PIX_FMT_NONE;
  // A pixel format asked for that the encoder cannot take: the picture
  // passes through it before the encoder's own format.
  AVPixelFormat via_pix_fmt = AV_PIX_FMT_NONE;
};

VideoFormat ChooseVideoFormat(const AVCodec* codec, const AVOutputFormat* container, const OutputSettings& settings,
                              const AVCodecParameters* input, AVRational input_rate);

// The sound an FFmpeg encoder gets (the AMR encoders fix their own).
AudioFormat ChooseAudioFormat(const AVCodec* codec, const AVOutputFormat* container, const OutputSettings& settings,
                              const AVCodecParameters* input);

}  // namespace tollimar::engine
