/*
 * Builds the audio path of one output. It opens the input stream's decoder and picks the target
 * format and encoder (an FFmpeg encoder or one of the AMR encoders). It then configures an
 * abuffer, filter chain and abuffersink graph that resamples, scales the volume and converts to
 * the encoder's format, and finally adds the output stream. For FFmpeg encoders the format used
 * can differ from the one chosen, when the encoder refuses that format at open time.
 */
#include "convert/engine/amr_encoder.h"
#include "convert/engine/log_router.h"
#include "convert/engine/pipeline_setup.h"
#include "convert/engine/stream_formats.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace tollimar::engine {
namespace {

std::string LayoutName(int channels) {
  AVChannelLayout layout;
  // The default layout for a channel count, for example "stereo" for 2.
  av_channel_layout_default(&layout, channels);
  char text[64] = {};
  av_channel_layout_describe(&layout, text, sizeof text);
  av_channel_layout_uninit(&layout);
  return text;
}

std::string SourceArgs(const AVCodecContext* decoder, AVRational time_base) {
  char layout[64] = {};
  // A decoder layout with unspecified order is described by its channel count's default layout, as
  // the abuffer source needs a named layout.
  if (decoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
    std::snprintf(layout, sizeof layout, "%s", LayoutName(decoder->ch_layout.nb_channels).c_str());
  } else {
    av_channel_layout_describe(&decoder->ch_layout, layout, sizeof layout);
  }
  // For example "time_base=1/44100:sample_rate=44100:sample_fmt=fltp:channel_layout=stereo".
  return "time_base=" + std::to_string(time_base.num) + "/" + std::to_string(time_base.den) +
         ":sample_rate=" + std::to_string(decoder->sample_rate) +
         ":sample_fmt=" + av_get_sample_fmt_name(decoder->sample_fmt) + ":channel_layout=" + layout;
}

// Resampling (with drift correction when async is set), the volume scale
// where 256 leaves the level unchanged, and the encoder's format.
std::string FilterChain(const AudioFormat& format, const OutputSettings& settings) {
  std::string chain = "aresample=" + std::to_string(format.sample_rate);
  // The async option is added only for a positive sync value.
  if (settings.audio_sync > 0) chain += ":async=" + std::to_string(settings.audio_sync);
  // A negative volume adds no volume filter. For example, 512 gives volume=2.000000 and 128 gives
  // volume=0.500000.
  if (settings.volume >= 0) {
    char volume[64];
    std::snprintf(volume, sizeof volume, ",volume=volume=%.6f", settings.volume / 256.0);
    chain += volume;
  }
  // The aformat filter pins the graph's output to exactly the encoder's sample format, rate and
  // layout.
  chain += ",aformat=sample_fmts=" + std::string(av_get_sample_fmt_name(format.sample_fmt)) +
           ":sample_rates=" + std::to_string(format.sample_rate) + ":channel_layouts=" + LayoutName(format.channels);
  return chain;
}

bool OpenFfmpegAudioEncoder(const OutputPlan& plan, const AudioFormat& format, const AVFormatContext* output,
                            StreamPipeline& pipeline, std::string* error) {
  auto encoder = std::make_unique<FfmpegEncoder>(plan.audio->codec);
  AVCodecContext* context = encoder->context();
  if (!context) {
    *error = "Out of memory";
    return false;
  }
  context->sample_rate = format.sample_rate;
  av_channel_layout_default(&context->ch_layout, format.channels);
  context->sample_fmt = format.sample_fmt;
  // A time base of 1/sample rate makes timestamps count samples.
  context->time_base = {1, format.sample_rate};
  if (format.bitrate > 0) context->bit_rate = format.bitrate;
  // Containers that carry codec headers globally need the encoder to emit them as extradata
  // instead of in the stream.
  if (output->oformat->flags & AVFMT_GLOBALHEADER) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  return OpenEncoder(std::move(encoder), plan.settings.extra, pipeline, error);
}

// Rates and channel counts to try, nearest to the wanted ones first;
// fewer channels before another rate.
std::vector<AudioFormat> FallbackFormats(const AudioFormat& wanted) {
  static const int common_rates[] = {48000, 44100, 32000, 24000, 22050, 16000, 11025, 8000};
  std::vector<int> rates{wanted.sample_rate};
  for (int rate : common_rates) {
    if (rate != wanted.sample_rate) rates.push_back(rate);
  }
  // The wanted rate stays first; the rest are ordered by distance, and ties keep their list order.
  // For a wanted 40000 Hz this gives 40000, 44100, 48000, 32000, 24000 and so on, since 48000 and
  // 32000 are both 8000 away.
  std::stable_sort(rates.begin() + 1, rates.end(), [&wanted](int a, int b) {
    return std::abs(a - wanted.sample_rate) < std::abs(b - wanted.sample_rate);
  });
  std::vector<int> channels{wanted.channels};
  // Wanted 6 channels adds 2 and 1, wanted 2 adds 1, and wanted 1 adds 2.
  for (int count : {2, 1}) {
    if (count < wanted.channels || (wanted.channels == 1 && count == 2)) channels.push_back(count);
  }
  std::vector<AudioFormat> formats;
  // Every rate is tried at one channel count before the next count. For a wanted 44100 Hz stereo
  // this gives 8 rates at 2 channels, then the same 8 rates at 1 channel: 16 candidates.
  for (int count : channels) {
    for (int rate : rates) {
      AudioFormat format = wanted;
      format.sample_rate = rate;
      format.channels = count;
      formats.push_back(format);
    }
  }
  return formats;
}

// Some encoders declare no limits yet refuse rates or channel counts when
// opened (the Windows Media, G.726, GSM and RoQ sound encoders): the format
// nearest to the wanted one that the encoder opens with is taken. Fails
// with the reason the wanted format was refused.
bool OpenFittingAudioEncoder(const OutputPlan& plan, AudioFormat* format, const AVFormatContext* output,
                             StreamPipeline& pipeline, std::string* error) {
  std::string refusal;
  {
    const LogSink quiet{AV_LOG_QUIET, {}};
    ScopedLogSink silence(&quiet);  // the refusals of the formats tried are expected
    for (const AudioFormat& candidate : FallbackFormats(*format)) {
      std::string reason;
      if (OpenFfmpegAudioEncoder(plan, candidate, output, pipeline, &reason)) {
        *format = candidate;
        return true;
      }
      // Only the first reason is kept, which is the one for the wanted format itself.
      if (refusal.empty()) refusal = reason;
    }
  }
  *error = refusal;
  return false;
}

}  // namespace

std::unique_ptr<StreamPipeline> CreateAudioPipeline(const InputFile& input, const OutputPlan& plan,
                                                    AVFormatContext* output, std::string* error) {
  auto pipeline = std::make_unique<StreamPipeline>();
  pipeline->type = AVMEDIA_TYPE_AUDIO;
  pipeline->input_stream = input.context->streams[input.audio_stream];
  // The decoder is opened first, because its rate, format and layout feed the choice of format and
  // the graph's source.
  if (!OpenDecoder(*pipeline, input, error)) return nullptr;

  const EncoderChoice& choice = *plan.audio;
  AudioFormat format;
  if (choice.kind == EncoderChoice::Kind::Ffmpeg) {
    format = ChooseAudioFormat(choice.codec, plan.format, plan.settings, pipeline->input_stream->codecpar);
  } else {
    const auto band = choice.kind == EncoderChoice::Kind::AmrNarrow ? AmrEncoder::Band::Narrow : AmrEncoder::Band::Wide;
    // The AMR formats are fixed: the band's rate, mono, signed 16-bit.
    format = {AmrEncoder::SampleRate(band), 1, AV_SAMPLE_FMT_S16, plan.settings.audio_bitrate};
    pipeline->encoder = AmrEncoder::Create(band, plan.settings.audio_bitrate);
    if (!pipeline->encoder) {
      *error = "Cannot start the AMR encoder";
      return nullptr;
    }
  }
  // Only the FFmpeg case still has no encoder here; fitting may change `format`, and the graph
  // below is built for the format actually opened.
  if (!pipeline->encoder && !OpenFittingAudioEncoder(plan, &format, output, *pipeline, error)) return nullptr;
  LogLine(AV_LOG_INFO, "Audio: " + choice.name + " " + std::to_string(format.sample_rate) + " Hz, " +
                           std::to_string(format.channels) + " channels, " + av_get_sample_fmt_name(format.sample_fmt));
  // The decoder's format at build time is recorded as the format the graph's source was built for.
  pipeline->source_sample_rate = pipeline->decoder->sample_rate;
  pipeline->source_sample_fmt = pipeline->decoder->sample_fmt;
  pipeline->source_channels = pipeline->decoder->ch_layout.nb_channels;
  if (!ConfigureGraph(*pipeline, "abuffer", SourceArgs(pipeline->decoder.get(), pipeline->input_stream->time_base),
                      "abuffersink", FilterChain(format, plan.settings), error)) {
    return nullptr;
  }
  // The sink hands out frames of exactly the encoder's frame size, with only the last one shorter;
  // the AMR encoder refuses any frame longer than that.
  if (pipeline->encoder->FrameSize() > 0) av_buffersink_set_frame_size(pipeline->sink, pipeline->encoder->FrameSize());
  if (!AddOutputStream(*pipeline, output, error)) return nullptr;
  return pipeline;
}

}  // namespace tollimar::engine
