/*
 * Builds the video half of a conversion: it opens the decoder of the input's video stream and
 * picks an output format. It then sets up a filter graph that runs from a buffer source through
 * fps, scale and format filters to a buffer sink, and opens an encoder for the chosen codec.
 * CreateVideoPipeline runs these steps in a fixed order, because the encoder is set from what the
 * configured sink reports: its size, its pixel format and the sample aspect worked out after the
 * graph is built. On any failure it returns null and leaves the message in `error`.
 */
#include "convert/engine/log_router.h"
#include "convert/engine/pipeline_setup.h"
#include "convert/engine/stream_formats.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavutil/pixdesc.h>
}

namespace tollimar::engine {
namespace {

// A decoder that could not decode the first pictures while the file was
// read knows no pixel format yet: the graph starts from the common one and
// the scaler adapts when the pictures come.
std::string SourceArgs(const AVCodecContext* decoder, AVRational time_base) {
  // A numerator of 0 means the decoder knows no aspect, so square pixels (1/1) are given to the
  // graph instead.
  const AVRational sar = decoder->sample_aspect_ratio.num ? decoder->sample_aspect_ratio : AVRational{1, 1};
  const AVPixelFormat pixels = decoder->pix_fmt != AV_PIX_FMT_NONE ? decoder->pix_fmt : AV_PIX_FMT_YUV420P;
  // The pixel format goes in as its enum number, not its name; a stream time base of 1/90000 gives
  // "time_base=1/90000".
  return "video_size=" + std::to_string(decoder->width) + "x" + std::to_string(decoder->height) +
         ":pix_fmt=" + std::to_string(pixels) + ":time_base=" + std::to_string(time_base.num) + "/" +
         std::to_string(time_base.den) + ":pixel_aspect=" + std::to_string(sar.num) + "/" + std::to_string(sar.den);
}

// The line logged before the graph is built, such as "Video: <codec> 1280x720 25/1 fps, yuv420p".
std::string FormatText(const AVCodec* codec, const VideoFormat& format) {
  std::string text = std::string("Video: ") + codec->name + " " + std::to_string(format.width) + "x" +
                     std::to_string(format.height) + " " + std::to_string(format.frame_rate.num) + "/" +
                     std::to_string(format.frame_rate.den) + " fps, " + av_get_pix_fmt_name(format.pix_fmt);
  // The intermediate format is named only when the chosen format has one.
  if (format.via_pix_fmt != AV_PIX_FMT_NONE) text += std::string(" through ") + av_get_pix_fmt_name(format.via_pix_fmt);
  return text;
}

// For 30000/1001 fps, 1280x720 and yuv420p with no intermediate format this gives
// "fps=fps=30000/1001,scale=1280:720,format=pix_fmts=yuv420p"; an intermediate format adds one
// more format filter before the final one.
std::string FilterChain(const VideoFormat& format) {
  std::string chain = "fps=fps=" + std::to_string(format.frame_rate.num) + "/" + std::to_string(format.frame_rate.den);
  chain += ",scale=" + std::to_string(format.width) + ":" + std::to_string(format.height);
  if (format.via_pix_fmt != AV_PIX_FMT_NONE) chain += ",format=pix_fmts=" + std::string(av_get_pix_fmt_name(format.via_pix_fmt));
  chain += ",format=pix_fmts=" + std::string(av_get_pix_fmt_name(format.pix_fmt));
  return chain;
}

// The sample aspect that gives the display aspect asked for; else the one
// the scaler kept.
AVRational SampleAspect(const OutputSettings& settings, const AVFilterContext* sink, int width, int height) {
  // A numerator of 0 or below means no display aspect was asked for.
  if (settings.aspect.num <= 0) return av_buffersink_get_sample_aspect_ratio(sink);
  // Sample aspect = display aspect × height / width: 16:9 at 720x576 gives 9216/6480.
  AVRational sar = av_mul_q(settings.aspect, AVRational{height, width});
  // Reduces the fraction and keeps both terms at or below 255, approximating if needed; 9216/6480
  // becomes 64/45.
  av_reduce(&sar.num, &sar.den, sar.num, sar.den, 255);
  return sar;
}

// Reads the sink, so the graph must already be configured.
void FillEncoderContext(AVCodecContext* context, const StreamPipeline& pipeline, const VideoFormat& format,
                        const OutputSettings& settings, const AVFormatContext* output) {
  context->width = av_buffersink_get_w(pipeline.sink);
  context->height = av_buffersink_get_h(pipeline.sink);
  context->pix_fmt = static_cast<AVPixelFormat>(av_buffersink_get_format(pipeline.sink));
  context->framerate = format.frame_rate;
  // One time-base tick per frame: 25/1 fps gives 1/25.
  context->time_base = av_inv_q(format.frame_rate);
  context->sample_aspect_ratio = pipeline.sample_aspect;
  if (settings.video_bitrate > 0) context->bit_rate = settings.video_bitrate;
  // Containers that want codec headers apart from the packets get the global-header flag before
  // the encoder opens.
  if (output->oformat->flags & AVFMT_GLOBALHEADER) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
}

}  // namespace

// Each step depends on the previous one: decoder, then frame rate and format, then graph, then
// sample aspect from the sink, then encoder, then output stream.
std::unique_ptr<StreamPipeline> CreateVideoPipeline(const InputFile& input, const OutputPlan& plan,
                                                    AVFormatContext* output, std::string* error) {
  auto pipeline = std::make_unique<StreamPipeline>();
  pipeline->type = AVMEDIA_TYPE_VIDEO;
  pipeline->input_stream = input.context->streams[input.video_stream];
  if (!OpenDecoder(*pipeline, input, error)) return nullptr;

  const AVCodec* codec = plan.video->codec;
  // The guess can be 0/1 when the rate is unknown; frame_duration is then left unset.
  const AVRational input_rate = av_guess_frame_rate(input.context.get(), pipeline->input_stream, nullptr);
  if (input_rate.num > 0 && input_rate.den > 0) {
    // One frame in the stream's time base: 25 fps with time base 1/90000 gives 3600.
    pipeline->frame_duration = av_rescale_q(1, av_inv_q(input_rate), pipeline->input_stream->time_base);
  }
  const VideoFormat format =
      ChooseVideoFormat(codec, plan.format, plan.settings, pipeline->input_stream->codecpar, input_rate);
  LogLine(AV_LOG_INFO, FormatText(codec, format));
  if (!ConfigureGraph(*pipeline, "buffer", SourceArgs(pipeline->decoder.get(), pipeline->input_stream->time_base),
                      "buffersink", FilterChain(format), error)) {
    return nullptr;
  }
  // Only after ConfigureGraph, because the fallback reads the aspect the sink kept.
  pipeline->sample_aspect = SampleAspect(plan.settings, pipeline->sink, format.width, format.height);

  auto encoder = std::make_unique<FfmpegEncoder>(codec);
  // A null context means the encoder context could not be allocated.
  if (!encoder->context()) {
    *error = "Out of memory";
    return nullptr;
  }
  FillEncoderContext(encoder->context(), *pipeline, format, plan.settings, output);
  // The encoder is moved in; this function does not touch it again.
  if (!OpenEncoder(std::move(encoder), plan.settings.extra, *pipeline, error)) return nullptr;
  if (!AddOutputStream(*pipeline, output, error)) return nullptr;
  // These are set after AddOutputStream, which creates output_stream.
  pipeline->output_stream->avg_frame_rate = format.frame_rate;
  pipeline->output_stream->sample_aspect_ratio = pipeline->sample_aspect;
  return pipeline;
}

}  // namespace tollimar::engine
