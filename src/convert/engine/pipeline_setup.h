#pragma once

#include "convert/engine/stream_pipeline.h"

namespace tollimar::engine {

// Parts shared by the video and the audio pipeline.

// Opens the decoder of the pipeline's input stream and sets its time range.
bool OpenDecoder(StreamPipeline& pipeline, const InputFile& input, std::string* error);

// Builds the graph: a source with `source_args`, the filter chain
// `description`, and a sink.
bool ConfigureGraph(StreamPipeline& pipeline, const char* source_filter, const std::string& source_args,
                    const char* sink_filter, const std::string& description, std::string* error);

// The extra options the encoder takes, and threads=auto unless given.
Dictionary EncoderOptions(const AVCodec* codec, const OptionList& extra);

// Adds the output stream and copies the encoder's parameters to it.
bool AddOutputStream(StreamPipeline& pipeline, AVFormatContext* output, std::string* error);

// Opens an FFmpeg encoder whose context the caller filled.
bool OpenEncoder(std::unique_ptr<FfmpegEncoder> encoder, const OptionList& extra, StreamPipeline& pipeline,
                 std::string* error);

}  // namespace tollimar::engine
