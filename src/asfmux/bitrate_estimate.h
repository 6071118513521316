#pragma once

#include "kit/media_type.h"

namespace tollimar::mux {

// The bitrate of an audio stream from its wave format. A format without an
// average byte rate gets one computed from rate, channels and bits.
DWORD EstimateAudioBitrate(CMediaType* mt);

// The bitrate of a video stream from its format block. A frame time of zero
// or less becomes 25 frames per second, and a bit rate left at zero is filled
// in with the estimate.
DWORD EstimateVideoBitrate(CMediaType* mt);

constexpr REFERENCE_TIME kDefaultFrameTime = 400000;  // 25 frames per second
constexpr DWORD kOtherFormatBitrate = 500000;

}  // namespace tollimar::mux
