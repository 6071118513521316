#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tollimar::mux::test {

struct ReadBackStream {
  int index = 0;
  std::string media;  // "audio" / "video"
  std::string codec;
  uint32_t codec_tag = 0;
  int width = 0, height = 0;
  int sample_rate = 0, channels = 0;
  int64_t bit_rate = 0;
  int64_t packets = 0;
  int64_t key_packets = 0;
  int64_t bytes = 0;
  double first_time = -1;  // seconds
  double end_time = 0;     // last packet's time plus its duration
};

// What libavformat's ASF demuxer makes of a file.
struct ReadBack {
  bool opened = false;
  std::string open_error;
  std::vector<ReadBackStream> streams;
  double duration = 0;  // seconds, from the container
  std::string title;
  std::string comment;
  std::map<std::string, std::string> metadata;
  std::vector<std::string> warnings;  // demuxer messages at warning level or worse
};

ReadBack ReadAsf(const std::string& path);
// The same for any container (format null: found by probing).
ReadBack ReadMediaFile(const std::string& path, const char* format);

// A stream by media kind, or null.
const ReadBackStream* FindStream(const ReadBack& file, const std::string& media);

}  // namespace tollimar::mux::test
