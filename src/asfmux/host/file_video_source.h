#pragma once

#include <memory>
#include <string>

#include "host/sample_generator.h"

namespace tollimar::mux::host {

// The packets of the first video stream of a media file, unchanged, with
// their times; the stream's codec must have a four-character code the
// video info header can carry. Empty (with *error set) when the file cannot serve.
std::unique_ptr<SampleGenerator> OpenFileVideo(const std::string& path, REFERENCE_TIME limit, std::string* error);

}  // namespace tollimar::mux::host
