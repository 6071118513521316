#pragma once

#include "convert/engine/ffmpeg_handles.h"

#include <vector>

namespace tollimar::engine {

// Makes the packet times of an input continue where they left off when a
// format that may restart its clock (MPEG transport and program streams,
// files joined end to end) jumps back, or forward by more than
// kJumpLimitUs: from the jump on, every stream of the file is shifted by
// the same amount, so the streams stay in step.
class InputTimeline {
 public:
  static constexpr int64_t kJumpLimitUs = 10'000'000;
  // A step back smaller than this is jitter, not a restart.
  static constexpr int64_t kStepBackLimitUs = 100'000;

  explicit InputTimeline(const AVFormatContext* context);
  void Fix(AVPacket* packet);
  int64_t ShiftUs() const { return shift_us_; }

 private:
  const AVFormatContext* context_;
  bool may_restart_;
  int64_t shift_us_ = 0;
  std::vector<int64_t> next_dts_us_;  // per stream, where the next packet should start
  std::vector<int64_t> last_dts_us_;
};

}  // namespace tollimar::engine
