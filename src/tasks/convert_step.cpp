#include "tasks/conversion_job.h"
#include "tasks/runner_context.h"
#include "tasks/runner_steps.h"

namespace tollimar {
namespace {

// The runner's side of a conversion job: its state setter (which never
// replaces Break), its synchronous redraws and its run log.
class RunnerConversionHost final : public ConversionRunnerHost {
 public:
  explicit RunnerConversionHost(RunnerContext& run) : run_(run) {}

  void SetTaskState(const TaskPtr& task, int state) override {
    if (task == run_.Task()) run_.SetState(state);
  }
  void RedrawTaskRow(const TaskPtr& task) override {
    if (task == run_.Task()) run_.RedrawRow();
  }
  void RefreshTaskGrid() override { run_.RedrawAll(); }
  void Log(const QString& line) override { run_.Log(line); }

 private:
  RunnerContext& run_;
};

}  // namespace

void RunConvertStep(RunnerContext& run) {
  RunnerConversionHost host(run);
  ConvertTask(run.Task(), run.LibraryFolder(), host);
}

}  // namespace tollimar
