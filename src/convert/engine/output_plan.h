#pragma once

#include "convert/engine/encoder_catalog.h"
#include "convert/engine/input_file.h"
#include "convert/engine/output_settings.h"

#include <memory>
#include <optional>
#include <string>

namespace tollimar::engine {

// Everything decided when a job's output is set: the settings after every
// option and the target preset, the container, and the encoder of each
// stream the output will have (none when the stream is left out).
struct OutputPlan {
  std::string file_name;
  OutputSettings settings;
  const AVOutputFormat* format = nullptr;
  std::optional<EncoderChoice> video;
  std::optional<EncoderChoice> audio;
};

// Fails with `error` for an unknown container, encoder or option, an
// encoder the container cannot hold, or an output without any stream.
std::unique_ptr<OutputPlan> PlanOutput(const InputFile& input, const std::string& file_name,
                                       const OptionList& options, std::string* error);

// True when the option is one the encoder takes (generic or private).
bool EncoderTakesOption(const AVCodec* codec, const std::string& name);

}  // namespace tollimar::engine
