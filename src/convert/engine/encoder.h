#pragma once

#include "convert/engine/ffmpeg_handles.h"

namespace tollimar::engine {

// One encoder of an output stream: FFmpeg's own, or one of the speech
// encoders the converter carries itself.
class Encoder {
 public:
  virtual ~Encoder() = default;
  // A null frame starts the flush. Returns 0 or an AVERROR code.
  virtual int SendFrame(const AVFrame* frame) = 0;
  // AVERROR(EAGAIN) when more input is needed, AVERROR_EOF after the flush.
  virtual int ReceivePacket(AVPacket* packet) = 0;
  virtual AVRational TimeBase() const = 0;
  // Samples per audio frame the encoder needs; 0 when any count will do.
  virtual int FrameSize() const = 0;
  virtual int FillParameters(AVCodecParameters* parameters) const = 0;
  virtual const char* Name() const = 0;
};

// What an audio encoder is asked to produce.
struct AudioFormat {
  int sample_rate = 0;
  int channels = 0;
  AVSampleFormat sample_fmt = AV_SAMPLE_FMT_NONE;
  int64_t bitrate = -1;
};

// An FFmpeg encoder. The context is filled by the caller, then Open()ed.
class FfmpegEncoder : public Encoder {
 public:
  explicit FfmpegEncoder(const AVCodec* codec);
  AVCodecContext* context() { return context_.get(); }
  const AVCodec* codec() const { return codec_; }
  // Opens with the options; options the encoder does not take stay in the
  // dictionary.
  int Open(Dictionary& options);

  int SendFrame(const AVFrame* frame) override;
  int ReceivePacket(AVPacket* packet) override;
  AVRational TimeBase() const override { return context_->time_base; }
  int FrameSize() const override;
  int FillParameters(AVCodecParameters* parameters) const override;
  const char* Name() const override { return codec_->name; }

 private:
  const AVCodec* codec_;
  CodecContextPtr context_;
};

}  // namespace tollimar::engine
