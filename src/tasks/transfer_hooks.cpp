#include "tasks/transfer_hooks.h"

#include "sites/http_client.h"
#include "tasks/runner_context.h"

namespace tollimar {

// Connects an HTTP client's begin, progress and end callbacks to the runner context, so the
// current task's work counters, announced size and Downloaded state follow the transfer. The hooks
// capture the context by reference, so it must outlive the client's use of them.
void AttachTransferHooks(HttpClient& client, RunnerContext& run, TransferStep step) {
  const bool download = step == TransferStep::Download;
  client.OnWorkBegin = [&run, download](HttpClient&, WorkMode mode, std::int64_t expected) {
    run.Update([&](TzelTaskItem& task) {
      task.WorkMax = expected;
      task.WorkPos = 0;
      if (download && mode == WorkMode::Read) task.SourceSize = expected;
    });
    run.RedrawRow();
  };
  client.OnWork = [&run](HttpClient& sender, WorkMode, std::int64_t count) {
    run.Update([count](TzelTaskItem& task) { task.WorkPos = count; });
    run.RedrawProgress();
    // Break is checked on every progress call, so a stopped task cuts the transfer mid-body rather
    // than waiting for it to end.
    if (run.TaskIsBreak()) sender.Disconnect();
  };
  client.OnWorkEnd = [&run, download](HttpClient& sender, WorkMode mode) {
    run.FlushProgress();
    if (download && mode == WorkMode::Read && sender.Succeeded() && !run.TaskIsBreak()) {
      run.SetState(TaskState::Downloaded);
      run.RedrawRow();
    }
  };
}

}  // namespace tollimar
