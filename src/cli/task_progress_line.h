#pragma once

#include "tasks/task_item.h"

#include <QElapsedTimer>
#include <QString>

namespace tollimar::cli {

// The progress line of the task commands on a terminal: the task's row, its
// state, the percentage, bytes so far and expected, the speed and the time
// left of the running transfer, conversion or upload. One per run, used on
// the main thread only.
class TaskProgressLine {
 public:
  // The line for the task as it now is; empty when its state has no progress.
  QString Text(const TzelTaskItem& task);

 private:
  int row_ = -1;
  int state_ = -1;
  QElapsedTimer clock_;  // since the step's progress began
  qint64 first_pos_ = 0;
};

// "1.50 MB/s"; "" for no speed.
QString SpeedText(double bytesPerSecond);
// "1:02:03" or "02:03"; empty for an unknown time.
QString DurationText(double seconds);

}  // namespace tollimar::cli
