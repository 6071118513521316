/*
 * Puts an FFmpeg codec context behind the Encoder interface. The constructor allocates the
 * context, the caller fills it and calls Open, and each call forwards to libavcodec.
 */
#include "convert/engine/encoder.h"

namespace tollimar::engine {

FfmpegEncoder::FfmpegEncoder(const AVCodec* codec)
    : codec_(codec), context_(avcodec_alloc_context3(codec)) {}

int FfmpegEncoder::Open(Dictionary& options) {
  // A failed allocation in the constructor leaves context_ null, and it is reported here as
  // ENOMEM.
  if (!context_) return AVERROR(ENOMEM);
  return avcodec_open2(context_.get(), codec_, options.get());
}

int FfmpegEncoder::SendFrame(const AVFrame* frame) { return avcodec_send_frame(context_.get(), frame); }

int FfmpegEncoder::ReceivePacket(AVPacket* packet) {
  return avcodec_receive_packet(context_.get(), packet);
}

int FfmpegEncoder::FrameSize() const {
  // 0 means any sample count will do: video, and audio encoders that take variable frame sizes.
  if (codec_->type != AVMEDIA_TYPE_AUDIO) return 0;
  if (codec_->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) return 0;
  return context_->frame_size;
}

int FfmpegEncoder::FillParameters(AVCodecParameters* parameters) const {
  return avcodec_parameters_from_context(parameters, context_.get());
}

}  // namespace tollimar::engine
