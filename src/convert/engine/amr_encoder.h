#pragma once

#include "convert/engine/encoder.h"

#include <deque>
#include <memory>

namespace tollimar::engine {

// Adaptive Multi-Rate speech encoders: narrowband through libopencore-amrnb
// (8 kHz, 160 samples a frame) and wideband through libvo-amrwbenc (16 kHz,
// 320 samples a frame). Mono signed 16-bit input; each packet is one frame
// in storage format (header byte and speech bits), as the amr, 3gp and 3g2
// containers take it.
class AmrEncoder : public Encoder {
 public:
  enum class Band { Narrow, Wide };

  // Picks the mode closest to the bit rate (12.2 kbit/s narrowband and
  // 23.85 kbit/s wideband when none is asked for). Null when the library
  // cannot start.
  static std::unique_ptr<AmrEncoder> Create(Band band, int64_t bitrate);
  ~AmrEncoder() override;

  static int SampleRate(Band band) { return band == Band::Narrow ? 8000 : 16000; }

  int SendFrame(const AVFrame* frame) override;
  int ReceivePacket(AVPacket* packet) override;
  AVRational TimeBase() const override { return {1, SampleRate(band_)}; }
  int FrameSize() const override { return band_ == Band::Narrow ? 160 : 320; }
  int FillParameters(AVCodecParameters* parameters) const override;
  const char* Name() const override { return band_ == Band::Narrow ? "amr_nb" : "amr_wb"; }
  int64_t Bitrate() const;

 private:
  AmrEncoder(Band band, int mode, void* state);
  int EncodeOne(const int16_t* samples, uint8_t* out);

  Band band_;
  int mode_;
  void* state_;
  std::deque<PacketPtr> ready_;
  bool flushed_ = false;
};

}  // namespace tollimar::engine
