#pragma once

#include "tasks/progress_rate.h"
#include "tasks/task_item.h"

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
  ProgressMeter meter_;
};

}  // namespace tollimar::cli
