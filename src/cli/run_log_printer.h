#pragma once

#include "tasks/run_log.h"

namespace tollimar::cli {

// Prints every line appended to a run log to standard output as it comes,
// on the appending thread: the text as it stands, or with --json one
// object per line, {"log":"<line>"}. Stops printing when destroyed.
class RunLogPrinter {
 public:
  RunLogPrinter(RunLog& log, bool json);
  ~RunLogPrinter();
  RunLogPrinter(const RunLogPrinter&) = delete;
  RunLogPrinter& operator=(const RunLogPrinter&) = delete;

 private:
  RunLog& log_;
  int observer_ = 0;
};

}  // namespace tollimar::cli
