#pragma once

#include <string>
#include <vector>

#include "kit/media_type.h"

namespace tollimar::mux::asf {

struct AsfStream {
  WORD number = 0;
  bool is_video = false;
  DWORD bitrate = 0;
  DWORD buffer_window_ms = 0;
  DWORD max_object_size = 0;
  REFERENCE_TIME average_time_per_frame = 0;
  CMediaType media_type;
};

// A header attribute in its stored form: the value type codes of the
// extended content description (0 text, 1 bytes, 2 BOOL, 3 DWORD, 4 QWORD, 5 WORD).
struct AsfAttribute {
  std::u16string name;
  WORD type = 0;
  std::vector<uint8_t> value;
};

struct AsfHeaderInfo {
  GUID file_id{};
  uint64_t creation_time = 0;  // 100 ns units since 1601-01-01
  uint64_t file_size = 0;
  uint64_t packet_count = 0;
  uint64_t play_duration = 0;  // 100 ns, preroll included
  uint64_t send_duration = 0;  // 100 ns
  uint64_t preroll_ms = 0;
  bool seekable = false;
  bool broadcast = true;  // sizes and durations not yet known
  uint32_t packet_size = 0;
  uint32_t max_bitrate = 0;
  std::vector<AsfStream> streams;
  std::u16string title, author, copyright, description, rating;
  std::vector<AsfAttribute> extended;
};

// The header object. Its size depends only on the streams and attributes,
// so the final header written over the first one fits exactly.
std::vector<uint8_t> BuildHeader(const AsfHeaderInfo& info);

// The data object's own header (before its packets).
std::vector<uint8_t> BuildDataObjectHeader(const GUID& file_id, uint64_t packet_count, uint32_t packet_size);
constexpr size_t kDataObjectHeaderSize = 50;

// The average time per frame of a video format block (0 when it has none).
REFERENCE_TIME AverageTimePerFrame(const AM_MEDIA_TYPE& mt);

// Checks that a stream's format block holds what its format type promises.
bool FormatBlockIsComplete(const AM_MEDIA_TYPE& mt);

}  // namespace tollimar::mux::asf
