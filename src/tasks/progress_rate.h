#pragma once

#include "tasks/task_item.h"

#include <QString>

#include <chrono>
#include <functional>

namespace tollimar {

// Whether a state has a progress value: downloading, converting, uploading.
bool StateShowsProgress(int state);

// The speed and time left of a task's running step, measured from the
// first progress value seen in that step.
struct ProgressRate {
  double unitsPerSecond = 0;  // bytes (percent while converting) per second; 0 unknown
  double secondsLeft = -1;    // below 0 unknown (also without a known WorkMax)
};

// Measures one task at a time: a new row or a new state starts the
// measurement again. Speeds are known once a fifth of a second has passed.
// One thread at a time.
class ProgressMeter {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;

  explicit ProgressMeter(Now now = &Clock::now) : now_(std::move(now)) {}

  // The rate of `task` as it now is; nothing for a state without progress.
  ProgressRate Measure(const TzelTaskItem& task);

 private:
  Now now_;
  bool started_ = false;
  int row_ = -1;
  int state_ = -1;
  Clock::time_point start_{};
  qint64 first_pos_ = 0;
};

// "1.50 MB/s"; "" for no speed.
QString SpeedText(double bytesPerSecond);
// "1:02:03" or "02:03"; empty for an unknown time.
QString DurationText(double seconds);

}  // namespace tollimar
