#pragma once

#include "convert/engine/output_settings.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace tollimar::engine {

// The norm of a target with norm "auto": PAL for 25 frames per second,
// NTSC for 29.97 and 23.976, otherwise the settings' default norm.
TargetNorm DecideNorm(const OutputSettings& settings, const AVFormatContext* input);

// Overrides the settings with the vcd, svcd or dvd preset for the norm, as
// FFmpeg's "target" option does. Does nothing without a target.
void ApplyTargetPreset(OutputSettings& settings, TargetNorm norm);

}  // namespace tollimar::engine
