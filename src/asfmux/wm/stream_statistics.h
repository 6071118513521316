#pragma once

#include <deque>

#include "kit/com_types.h"
#include "wm/wm_interfaces.h"

namespace tollimar::mux {

// What the writer counts for one stream while a file is written.
class StreamStatistics {
 public:
  void OnWritten(int64_t time, int64_t duration, uint64_t bytes);
  void OnDropped(int64_t time, uint64_t bytes);

  // expected_bitrate from the profile; frame_rate when the stream has one (0 otherwise).
  void Fill(DWORD expected_bitrate, double frame_rate, WM_WRITER_STATISTICS* stats) const;
  void FillEx(uint64_t overhead_bytes, WM_WRITER_STATISTICS_EX* stats) const;

 private:
  struct Recent {
    int64_t time;
    uint64_t bytes;
    bool dropped;
  };
  // Seconds of sample time covered so far.
  double SpanSeconds() const;
  void Remember(const Recent& entry);

  uint64_t samples_ = 0;
  uint64_t bytes_ = 0;
  uint64_t dropped_samples_ = 0;
  uint64_t dropped_bytes_ = 0;
  bool any_time_ = false;
  int64_t first_time_ = 0;
  int64_t end_time_ = 0;
  std::deque<Recent> last_second_;  // entries within one second of the newest
};

}  // namespace tollimar::mux
