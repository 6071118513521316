#pragma once

extern "C" {
#include <libavformat/avformat.h>
}

#include <string>
#include <vector>

namespace tollimar::engine {

// The media description of an opened file: file name, format names, size,
// duration, bit rate, one line per tag, then one line per stream.
std::vector<std::string> DescribeMedia(const AVFormatContext* context, const std::string& file_name);

// A byte count as "%.2f GB", "%.2f MB", "%.2f KB" or the integer followed by
// " Byte(s)".
std::string SizeText(int64_t bytes);

}  // namespace tollimar::engine
