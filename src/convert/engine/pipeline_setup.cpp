/*
 * Builds the parts of one stream's pipeline: the decoder of the input stream, a filter graph from
 * a source filter through a textual chain to a sink, the encoder with the extra options meant for
 * it, and the output stream described from that encoder. Each step fills members of StreamPipeline
 * and reports failure through `error`. AddOutputStream reads pipeline.encoder, so it can run only
 * after OpenEncoder succeeded.
 */
#include "convert/engine/pipeline_setup.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

namespace tollimar::engine {
namespace {

struct InOutDeleter {
  // avfilter_inout_free frees the whole list from this element on.
  void operator()(AVFilterInOut* inout) const { avfilter_inout_free(&inout); }
};
using InOutPtr = std::unique_ptr<AVFilterInOut, InOutDeleter>;

// A one-element list that names pad 0 of `filter`, for the graph parser to link to the chain.
InOutPtr MakeEnd(const char* name, AVFilterContext* filter) {
  InOutPtr end(avfilter_inout_alloc());
  if (!end) return nullptr;
  end->name = av_strdup(name);
  end->filter_ctx = filter;
  end->pad_idx = 0;
  end->next = nullptr;
  return end;
}

}  // namespace

bool OpenDecoder(StreamPipeline& pipeline, const InputFile& input, std::string* error) {
  AVStream* stream = pipeline.input_stream;
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) {
    *error = std::string("No decoder for '") + avcodec_get_name(stream->codecpar->codec_id) + "'";
    return false;
  }
  pipeline.decoder.reset(avcodec_alloc_context3(codec));
  if (!pipeline.decoder) {
    *error = "Out of memory";
    return false;
  }
  AVCodecContext* decoder = pipeline.decoder.get();
  avcodec_parameters_to_context(decoder, stream->codecpar);
  // Tells the decoder the unit of the packets' times, the input stream's time base.
  decoder->pkt_timebase = stream->time_base;
  // Zero lets libavcodec choose the thread count.
  decoder->thread_count = 0;
  const int result = avcodec_open2(decoder, codec, nullptr);
  if (result < 0) {
    *error = std::string("Cannot open decoder '") + codec->name + "': " + AvErrorText(result);
    return false;
  }
  // The offset is in microseconds; for example 1.5 s in a 1/90000 time base gives 135000.
  pipeline.start_pts = av_rescale_q(input.offset_us, AV_TIME_BASE_Q, stream->time_base);
  // A negative length means no end, and end_pts is left unchanged.
  if (input.length_us >= 0) pipeline.end_pts = av_rescale_q(input.length_us, AV_TIME_BASE_Q, stream->time_base);
  return true;
}

bool ConfigureGraph(StreamPipeline& pipeline, const char* source_filter, const std::string& source_args,
                    const char* sink_filter, const std::string& description, std::string* error) {
  pipeline.graph.reset(avfilter_graph_alloc());
  AVFilterGraph* graph = pipeline.graph.get();
  if (!graph) {
    *error = "Out of memory";
    return false;
  }
  // The source is named "in" and gets `source_args`; the sink "out" takes no arguments.
  int result = avfilter_graph_create_filter(&pipeline.source, avfilter_get_by_name(source_filter), "in",
                                            source_args.c_str(), nullptr, graph);
  if (result >= 0) {
    result = avfilter_graph_create_filter(&pipeline.sink, avfilter_get_by_name(sink_filter), "out", nullptr,
                                          nullptr, graph);
  }
  if (result < 0) {
    *error = "Cannot create the filter graph: " + AvErrorText(result);
    return false;
  }
  // `outputs` is the source's open output, which feeds the chain's first input; `inputs` is the
  // sink's open input, which takes the chain's last output.
  InOutPtr outputs = MakeEnd("in", pipeline.source);
  InOutPtr inputs = MakeEnd("out", pipeline.sink);
  // The parser takes the list heads by address and may consume or replace them, so they are
  // released and whatever remains is freed by hand on both paths.
  AVFilterInOut* outputs_raw = outputs.release();
  AVFilterInOut* inputs_raw = inputs.release();
  result = avfilter_graph_parse_ptr(graph, description.c_str(), &inputs_raw, &outputs_raw, nullptr);
  avfilter_inout_free(&inputs_raw);
  avfilter_inout_free(&outputs_raw);
  // Runs only after a successful parse; it checks every link and negotiates the formats.
  if (result >= 0) result = avfilter_graph_config(graph, nullptr);
  if (result < 0) {
    *error = "Cannot set up the filters '" + description + "': " + AvErrorText(result);
    return false;
  }
  return true;
}

Dictionary EncoderOptions(const AVCodec* codec, const OptionList& extra) {
  Dictionary options;
  for (const auto& [name, value] : extra) {
    // Options that only the muxer or the other stream's encoder takes are skipped here.
    if (EncoderTakesOption(codec, name)) options.Set(name, value);
  }
  // A "threads" given by the user is kept as it is.
  if (!av_dict_get(options.value(), "threads", nullptr, 0)) options.Set("threads", "auto");
  return options;
}

bool OpenEncoder(std::unique_ptr<FfmpegEncoder> encoder, const OptionList& extra, StreamPipeline& pipeline,
                 std::string* error) {
  Dictionary options = EncoderOptions(encoder->codec(), extra);
  const int result = encoder->Open(options);
  if (result < 0) {
    *error = std::string("Cannot open encoder '") + encoder->Name() + "': " + AvErrorText(result);
    return false;
  }
  // The encoder moves into the pipeline only on success; on failure it is destroyed when this
  // function returns.
  pipeline.encoder = std::move(encoder);
  return true;
}

bool AddOutputStream(StreamPipeline& pipeline, AVFormatContext* output, std::string* error) {
  // The stream is added to the muxer's context, which must happen before the output's header is
  // written.
  pipeline.output_stream = avformat_new_stream(output, nullptr);
  if (!pipeline.output_stream) {
    *error = "Out of memory";
    return false;
  }
  const int result = pipeline.encoder->FillParameters(pipeline.output_stream->codecpar);
  if (result < 0) {
    *error = "Cannot describe the output stream: " + AvErrorText(result);
    return false;
  }
  // Packets from the encoder carry times in this base; writing the header may still change the
  // stream's time base.
  pipeline.output_stream->time_base = pipeline.encoder->TimeBase();
  return true;
}

}  // namespace tollimar::engine
