/*
 * Chooses the formats an encoder is opened with, from the settings, the input stream and the
 * limits of encoder and container; a value given in the settings replaces the input's before any
 * limit applies. For video the frame rate comes first, because the sizes for DV and GXF depend on
 * whether the rate is NTSC; then the pixel format, then the size, rounded up to that format's
 * chroma subsampling. For audio the sample rate, channel count and sample format are each chosen
 * on their own, narrowed by the encoder's lists and then by container rules.
 */
#include "convert/engine/stream_formats.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tollimar::engine {
namespace {

struct Size {
  int width;
  int height;
};

bool ContainerIs(const AVOutputFormat* container, const char* name) { return std::strcmp(container->name, name) == 0; }

// Any rate within 0.5 frames per second of 29.97 counts: 30/1 does, 25/1 and 24/1 do not.
bool IsNtscRate(AVRational rate) { return std::fabs(av_q2d(rate) - 30000.0 / 1001) < 0.5; }

// Encoders that take a few picture sizes only get the one closest in area.
Size ClosestSize(const std::vector<Size>& sizes, Size wanted) {
  // Areas are compared as long products. For example 320x240 (76800) for H.261 is 24576 from
  // 352x288 and 51456 from 176x144, so 352x288 wins; on a tie the earlier size wins.
  const long area = static_cast<long>(wanted.width) * wanted.height;
  return *std::min_element(sizes.begin(), sizes.end(), [area](const Size& a, const Size& b) {
    return std::labs(static_cast<long>(a.width) * a.height - area) <
           std::labs(static_cast<long>(b.width) * b.height - area);
  });
}

// Rounds to the nearest multiple but never below one step: RoundTo(100, 16) gives 96 and
// RoundTo(5, 16) gives 16.
int RoundTo(int value, int step) { return std::max(step, (value + step / 2) / step * step); }

Size LimitSize(const AVCodec* codec, const AVOutputFormat* container, Size size, AVRational rate) {
  switch (codec->id) {
    case AV_CODEC_ID_H261:
      return ClosestSize({{176, 144}, {352, 288}}, size);
    case AV_CODEC_ID_H263:
      return ClosestSize({{128, 96}, {176, 144}, {352, 288}, {704, 576}, {1408, 1152}}, size);
    case AV_CODEC_ID_RV10:
    case AV_CODEC_ID_RV20:
      return {RoundTo(size.width, 16), RoundTo(size.height, 16)};
    case AV_CODEC_ID_DVVIDEO:
      // DV frames are always 720 wide, whatever size was asked for.
      return {720, IsNtscRate(rate) ? 480 : 576};
    default:
      break;
  }
  // GXF forces the DV sizes whatever the codec.
  if (ContainerIs(container, "gxf")) return {720, IsNtscRate(rate) ? 480 : 576};
  return size;
}

AVRational LimitRate(const AVCodec* codec, const AVOutputFormat* container, AVRational rate) {
  if (ContainerIs(container, "gxf") || codec->id == AV_CODEC_ID_DVVIDEO) {
    // GXF and DV take only 29.97 or 25 frames per second.
    return IsNtscRate(rate) ? AVRational{30000, 1001} : AVRational{25, 1};
  }
  if (codec->supported_framerates) {
    // The encoder's own list wins; the nearest listed rate is taken.
    return codec->supported_framerates[av_find_nearest_q_idx(rate, codec->supported_framerates)];
  }
  // Time bases of MPEG-4 and its kin must fit in 16 bits.
  if (rate.num > 65535 || rate.den > 65535) av_reduce(&rate.num, &rate.den, rate.num, rate.den, 65535);
  // The rate comes back unchanged when both parts already fit in 16 bits.
  return rate;
}

// JPEG encoders take limited-range YUV only with non-standard compliance:
// they are given the full-range formats.
bool Allowed(const AVCodec* codec, AVPixelFormat format) {
  // Every encoder other than the two JPEG ones takes every format it lists.
  if (codec->id != AV_CODEC_ID_MJPEG && codec->id != AV_CODEC_ID_LJPEG) return true;
  return format != AV_PIX_FMT_YUV420P && format != AV_PIX_FMT_YUV422P && format != AV_PIX_FMT_YUV444P;
}

bool EncoderTakes(const AVCodec* codec, AVPixelFormat format) {
  // An encoder without a list takes any format.
  if (!codec->pix_fmts) return true;
  for (const AVPixelFormat* p = codec->pix_fmts; *p != AV_PIX_FMT_NONE; ++p) {
    // A listed format is refused when it is a limited-range one for a JPEG encoder.
    if (*p == format) return Allowed(codec, format);
  }
  return false;
}

AVPixelFormat BestPixelFormat(const AVCodec* codec, AVPixelFormat source) {
  // When the source format is taken no conversion is needed; past this point the encoder has a
  // list, since without one EncoderTakes answered true.
  if (EncoderTakes(codec, source)) return source;
  std::vector<AVPixelFormat> candidates;
  for (const AVPixelFormat* p = codec->pix_fmts; *p != AV_PIX_FMT_NONE; ++p) {
    if (Allowed(codec, *p)) candidates.push_back(*p);
  }
  // The list passed on must end with AV_PIX_FMT_NONE.
  candidates.push_back(AV_PIX_FMT_NONE);
  return avcodec_find_best_pix_fmt_of_list(candidates.data(), source, 0, nullptr);
}

// Sizes must be whole multiples of the chroma subsampling.
Size FitSubsampling(Size size, AVPixelFormat format) {
  const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
  if (!descriptor) return size;
  const int step_w = 1 << descriptor->log2_chroma_w;
  const int step_h = 1 << descriptor->log2_chroma_h;
  // Rounds up: with 4:2:0 subsampling 719x481 becomes 720x482.
  return {(size.width + step_w - 1) / step_w * step_w, (size.height + step_h - 1) / step_h * step_h};
}

// The list ends at 0 and must hold at least one rate; on a tie the first rate wins.
int ClosestRate(const int* rates, int wanted) {
  int best = rates[0];
  for (const int* r = rates; *r; ++r) {
    if (std::abs(*r - wanted) < std::abs(best - wanted)) best = *r;
  }
  return best;
}

int LimitSampleRate(const AVCodec* codec, const AVOutputFormat* container, int rate) {
  static const int flash_rates[] = {44100, 22050, 11025, 0};
  static const int mmf_rates[] = {44100, 22050, 11025, 8000, 4000, 0};
  static const int gxf_rates[] = {48000, 0};
  if (codec->supported_samplerates) rate = ClosestRate(codec->supported_samplerates, rate);
  const bool flash = ContainerIs(container, "flv") || ContainerIs(container, "swf");
  // FLV and SWF limit the rate unless the codec is AAC or Speex; for example 48000 becomes 44100.
  if (flash && codec->id != AV_CODEC_ID_AAC && codec->id != AV_CODEC_ID_SPEEX) rate = ClosestRate(flash_rates, rate);
  if (ContainerIs(container, "mmf")) rate = ClosestRate(mmf_rates, rate);
  // The container lists are applied after the encoder's, so GXF always ends at 48000.
  if (ContainerIs(container, "gxf")) rate = ClosestRate(gxf_rates, rate);
  return rate;
}

int LimitChannels(const AVCodec* codec, const AVOutputFormat* container, int channels) {
  // GXF and MMF get mono before the encoder's layouts are matched.
  if (ContainerIs(container, "gxf") || ContainerIs(container, "mmf")) channels = 1;
  if (!codec->ch_layouts) return channels;
  int best = 0;
  // The layout list ends at a layout with zero channels; the closest count wins, the first on a
  // tie. For example 6 channels with layouts of 1 and 2 give 2.
  for (const AVChannelLayout* layout = codec->ch_layouts; layout->nb_channels; ++layout) {
    if (!best || std::abs(layout->nb_channels - channels) < std::abs(best - channels)) best = layout->nb_channels;
  }
  return best;
}

AVSampleFormat ChooseSampleFormat(const AVCodec* codec, AVSampleFormat wanted, AVSampleFormat source) {
  // Without a list the wanted format is used, else the source's.
  if (!codec->sample_fmts) return wanted != AV_SAMPLE_FMT_NONE ? wanted : source;
  // The wanted format is tried first, then the source's, and failing both the encoder's first
  // listed format.
  for (AVSampleFormat preferred : {wanted, source}) {
    for (const AVSampleFormat* f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f) {
      if (*f == preferred) return *f;
    }
  }
  return codec->sample_fmts[0];
}

}  // namespace

VideoFormat ChooseVideoFormat(const AVCodec* codec, const AVOutputFormat* container, const OutputSettings& settings,
                              const AVCodecParameters* input, AVRational input_rate) {
  VideoFormat format;
  // A frame rate is given when its numerator is nonzero; else the input's rate is used, and 25
  // when that is not positive.
  AVRational rate = settings.frame_rate.num ? settings.frame_rate : input_rate;
  if (rate.num <= 0 || rate.den <= 0) rate = {25, 1};
  format.frame_rate = LimitRate(codec, container, rate);

  const auto source = static_cast<AVPixelFormat>(input->format);
  // A given format the encoder cannot take is kept in via_pix_fmt, and the encoder gets the format
  // closest to it among those it takes.
  if (settings.pix_fmt != AV_PIX_FMT_NONE && !EncoderTakes(codec, settings.pix_fmt)) {
    format.via_pix_fmt = settings.pix_fmt;
    format.pix_fmt = BestPixelFormat(codec, settings.pix_fmt);
  } else {
    format.pix_fmt = BestPixelFormat(codec, settings.pix_fmt != AV_PIX_FMT_NONE ? settings.pix_fmt : source);
  }

  // A positive width means a size was given, and its height is used with it.
  Size size = settings.width > 0 ? Size{settings.width, settings.height} : Size{input->width, input->height};
  // The limits see the frame rate already limited, so DV and GXF pick 480 or 576 lines from the
  // rate the encoder will run at.
  size = FitSubsampling(LimitSize(codec, container, size, format.frame_rate), format.pix_fmt);
  format.width = size.width;
  format.height = size.height;
  return format;
}

AudioFormat ChooseAudioFormat(const AVCodec* codec, const AVOutputFormat* container, const OutputSettings& settings,
                              const AVCodecParameters* input) {
  AudioFormat format;
  // A setting of zero or below falls back to the input's value.
  format.sample_rate = LimitSampleRate(codec, container, settings.sample_rate > 0 ? settings.sample_rate : input->sample_rate);
  format.channels =
      LimitChannels(codec, container, settings.channels > 0 ? settings.channels : input->ch_layout.nb_channels);
  format.sample_fmt = ChooseSampleFormat(codec, settings.sample_fmt, static_cast<AVSampleFormat>(input->format));
  // Passed on as given, -1 when no bit rate was set.
  format.bitrate = settings.audio_bitrate;
  return format;
}

}  // namespace tollimar::engine
