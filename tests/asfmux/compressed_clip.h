#pragma once

#include <string>

namespace tollimar::mux::test {

// Writes an AVI file with `frames` MPEG-4 part 2 frames (a key frame every
// `gop` frames) of a moving grey picture; false when the encoder is missing.
bool WriteMpeg4Clip(const std::string& path, int frames, int width, int height, int fps, int gop);

}  // namespace tollimar::mux::test
