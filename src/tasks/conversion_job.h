#pragma once

#include "tasks/task_item.h"

#include <QString>

namespace tollimar {

// What the task runner lends the conversion step of a task. The calls come
// from the runner's thread and, during the conversion, from the converter's
// worker thread.
class ConversionRunnerHost {
 public:
  virtual ~ConversionRunnerHost() = default;
  // The runner's state setter: it never replaces Break (200).
  virtual void SetTaskState(const TaskPtr& task, int state) = 0;
  // Redraws the task's grid row on the user-interface thread and returns
  // after it has.
  virtual void RedrawTaskRow(const TaskPtr& task) = 0;
  // Redraws the whole grid on the user-interface thread and returns after.
  virtual void RefreshTaskGrid() = 0;
  // Appends a run-log line.
  virtual void Log(const QString& line) = 0;
};

// The conversion step of a task, on the runner's thread: loads the codec
// libraries from `libraryFolder`, converts the task's input (the downloaded
// file when the task downloads, else its source file) to its output options
// and returns when the job has ended. The outcome is the task's state: 40
// converted, 300 converter error, 302 set-up failed, 200 stopped.
//
// While the step runs, the task's Converter stops the job; the task's state
// turning 200 stops it too, within one progress interval.
void ConvertTask(const TaskPtr& task, const QString& libraryFolder, ConversionRunnerHost& host);

}  // namespace tollimar
