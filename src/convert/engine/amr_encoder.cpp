/*
 * Wraps the opencore narrowband and vo-amrwbenc wideband encoder states behind the Encoder
 * interface. Create turns the wanted bit rate into a mode index. SendFrame encodes one whole frame
 * at once into a packet and queues it, and ReceivePacket hands the queued packets out in order.
 * End of stream is reported only once a null frame has marked the flush and the queue is empty.
 */
#include "convert/engine/amr_encoder.h"

extern "C" {
#include <opencore-amrnb/interf_enc.h>
#include <vo-amrwbenc/enc_if.h>
}

#include <array>
#include <cstdlib>
#include <vector>

namespace tollimar::engine {
namespace {

// Bit rates in bit/s, in mode order: a position in these tables is the mode number passed to the
// libraries, and Bitrate reads the rate back from it.
constexpr std::array<int, 8> kNarrowRates = {4750, 5150, 5900, 6700, 7400, 7950, 10200, 12200};
constexpr std::array<int, 9> kWideRates = {6600, 8850, 12650, 14250, 15850, 18250, 19850, 23050, 23850};

template <size_t N>
int ClosestMode(const std::array<int, N>& rates, int64_t bitrate) {
  // Zero or a negative rate picks the last, highest mode. Ties keep the lower mode because the
  // comparison is strict. For example, a narrowband request of 8000 is 50 from 7950 and 2200 from
  // 10200, so mode 5 is chosen.
  if (bitrate <= 0) return static_cast<int>(N) - 1;
  int best = 0;
  for (size_t i = 1; i < N; ++i) {
    if (std::llabs(rates[i] - bitrate) < std::llabs(rates[best] - bitrate)) best = static_cast<int>(i);
  }
  return best;
}

// The room allocated in each packet for one encoded frame, before it is shrunk to the size the
// encoder reports.
constexpr int kMaxFrameBytes = 64;

}  // namespace

std::unique_ptr<AmrEncoder> AmrEncoder::Create(Band band, int64_t bitrate) {
  void* state = band == Band::Narrow ? Encoder_Interface_init(0) : E_IF_init();
  if (!state) return nullptr;
  const int mode = band == Band::Narrow ? ClosestMode(kNarrowRates, bitrate) : ClosestMode(kWideRates, bitrate);
  return std::unique_ptr<AmrEncoder>(new AmrEncoder(band, mode, state));
}

AmrEncoder::AmrEncoder(Band band, int mode, void* state) : band_(band), mode_(mode), state_(state) {}

AmrEncoder::~AmrEncoder() {
  if (band_ == Band::Narrow) {
    Encoder_Interface_exit(state_);
  } else {
    E_IF_exit(state_);
  }
}

int64_t AmrEncoder::Bitrate() const {
  return band_ == Band::Narrow ? kNarrowRates[mode_] : kWideRates[mode_];
}

int AmrEncoder::EncodeOne(const int16_t* samples, uint8_t* out) {
  if (band_ == Band::Narrow) return Encoder_Interface_Encode(state_, static_cast<Mode>(mode_), samples, out, 0);
  return E_IF_encode(state_, mode_, samples, out, 0);
}

int AmrEncoder::SendFrame(const AVFrame* frame) {
  // Frames are encoded as they arrive, so a flush has nothing left to drain. It only marks the
  // end, and later frames are refused with AVERROR_EOF.
  if (!frame) {
    flushed_ = true;
    return 0;
  }
  if (flushed_) return AVERROR_EOF;
  // Frames longer than one encoder frame are refused, so the caller must cut the input to
  // FrameSize samples; the audio pipeline sets the buffer sink's frame size for this.
  if (frame->format != AV_SAMPLE_FMT_S16 || frame->ch_layout.nb_channels != 1 ||
      frame->nb_samples > FrameSize()) {
    return AVERROR(EINVAL);
  }
  // The last frame of a stream may be short: it is padded with silence.
  std::vector<int16_t> samples(FrameSize(), 0);
  const auto* data = reinterpret_cast<const int16_t*>(frame->data[0]);
  std::copy(data, data + frame->nb_samples, samples.begin());
  PacketPtr packet(av_packet_alloc());
  if (!packet || av_new_packet(packet.get(), kMaxFrameBytes) < 0) return AVERROR(ENOMEM);
  const int size = EncodeOne(samples.data(), packet->data);
  if (size <= 0) return AVERROR_EXTERNAL;
  av_shrink_packet(packet.get(), size);
  // The frame's pts is in the encoder's time base of 1/sample rate, so each packet lasts FrameSize
  // ticks. Every AMR frame decodes on its own and is marked as a key frame.
  packet->pts = packet->dts = frame->pts;
  packet->duration = FrameSize();
  packet->flags |= AV_PKT_FLAG_KEY;
  ready_.push_back(std::move(packet));
  return 0;
}

int AmrEncoder::ReceivePacket(AVPacket* packet) {
  // EAGAIN before the flush tells the caller to send another frame first.
  if (ready_.empty()) return flushed_ ? AVERROR_EOF : AVERROR(EAGAIN);
  av_packet_move_ref(packet, ready_.front().get());
  ready_.pop_front();
  return 0;
}

int AmrEncoder::FillParameters(AVCodecParameters* parameters) const {
  parameters->codec_type = AVMEDIA_TYPE_AUDIO;
  parameters->codec_id = band_ == Band::Narrow ? AV_CODEC_ID_AMR_NB : AV_CODEC_ID_AMR_WB;
  parameters->sample_rate = SampleRate(band_);
  av_channel_layout_uninit(&parameters->ch_layout);
  parameters->ch_layout = AV_CHANNEL_LAYOUT_MONO;
  parameters->format = AV_SAMPLE_FMT_S16;
  parameters->frame_size = FrameSize();
  parameters->bit_rate = Bitrate();
  return 0;
}

}  // namespace tollimar::engine
