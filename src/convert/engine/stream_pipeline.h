#pragma once

#include "convert/engine/encoder.h"
#include "convert/engine/input_file.h"
#include "convert/engine/output_plan.h"

#include <memory>
#include <string>

namespace tollimar::engine {

// One converted stream: decoder, filter graph (rate, size, pixel or sample
// format, volume) and encoder, feeding one stream of the output.
struct StreamPipeline {
  AVMediaType type = AVMEDIA_TYPE_UNKNOWN;
  AVStream* input_stream = nullptr;
  CodecContextPtr decoder;
  FilterGraphPtr graph;
  AVFilterContext* source = nullptr;
  AVFilterContext* sink = nullptr;
  std::unique_ptr<Encoder> encoder;
  AVStream* output_stream = nullptr;
  AVRational sample_aspect{0, 1};  // given to every video frame when set
  int64_t start_pts = 0;           // input time (stream time base) that becomes 0
  int64_t end_pts = -1;            // output time (stream time base) where the job ends
  int64_t next_pts = AV_NOPTS_VALUE;  // where the last frame given to the graph ends
  int64_t last_pts = AV_NOPTS_VALUE;  // where the last frame given to the graph starts
  int64_t frame_duration = 0;      // of one video frame at the input's rate, when frames do not say
  bool input_ended = false;        // no more frames go into the graph
  // The sound the audio graph's source was built for.
  int source_sample_rate = 0;
  AVSampleFormat source_sample_fmt = AV_SAMPLE_FMT_NONE;
  int source_channels = 0;
};

std::unique_ptr<StreamPipeline> CreateVideoPipeline(const InputFile& input, const OutputPlan& plan,
                                                    AVFormatContext* output, std::string* error);
std::unique_ptr<StreamPipeline> CreateAudioPipeline(const InputFile& input, const OutputPlan& plan,
                                                    AVFormatContext* output, std::string* error);

}  // namespace tollimar::engine
