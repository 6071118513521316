#pragma once

#include <memory>

#include "host/sample_generator.h"

namespace tollimar::mux::host {

// 16-bit PCM sine tone (440 Hz), in blocks of 20 ms.
std::unique_ptr<SampleGenerator> MakeSineAudio(REFERENCE_TIME duration, DWORD sample_rate = 44100, WORD channels = 2);

enum class PixelFormat { kRgb24, kYuy2 };

// Uncompressed video of a moving test picture: colour bars that scroll and a box that bounces.
std::unique_ptr<SampleGenerator> MakePatternVideo(REFERENCE_TIME duration, int width, int height, double fps,
                                                  PixelFormat format);

}  // namespace tollimar::mux::host
