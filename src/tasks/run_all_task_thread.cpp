/*
 * Runs a task list on a jthread. Start claims the list, then the thread repeatedly takes the next
 * Ready task, runs its steps through the shared RunnerContext and reports the task's end. Skip and
 * Stop act from outside by marking tasks Break and requesting the current task's stop source, so
 * the running step ends early. The destructor requests the thread's stop and skips when the run
 * has not finished; the jthread member then joins before the context is destroyed.
 */
#include "tasks/run_all_task_thread.h"

#include "tasks/runner_steps.h"
#include "tasks/task_grid.h"
#include "tasks/task_list.h"

namespace tollimar {

std::unique_ptr<TRunAllTaskThread> TRunAllTaskThread::Start(TaskGridModel& grid, TaskList& list,
                                                            const QString& libraryFolder,
                                                            RunnerNotifications notifications,
                                                            UiDispatcher& ui, RunLog& log,
                                                            LifetimeToken receiver,
                                                            std::chrono::milliseconds stallTimeout) {
  if (!BeginRun(list)) return nullptr;
  std::unique_ptr<TRunAllTaskThread> runner(
      new TRunAllTaskThread(grid, list, libraryFolder, std::move(notifications), ui, log, std::move(receiver), stallTimeout));
  // The lambda holds only the raw pointer; it stays valid because thread_ is the last member and
  // joins first when the runner is destroyed.
  runner->thread_ = std::jthread([raw = runner.get()](std::stop_token stop) {
    raw->context_.SetRunStop(std::move(stop));
    raw->Execute();
  });
  return runner;
}

TRunAllTaskThread::TRunAllTaskThread(TaskGridModel& grid, TaskList& list, const QString& libraryFolder,
                                     RunnerNotifications notifications, UiDispatcher& ui, RunLog& log,
                                     LifetimeToken receiver, std::chrono::milliseconds stallTimeout)
    : grid_(grid),
      context_(grid, list, libraryFolder, std::move(notifications), ui, log, std::move(receiver), stallTimeout) {}

TRunAllTaskThread::~TRunAllTaskThread() {
  thread_.request_stop();
  if (!finished_.load()) {
    BreakAllTasks(context_.List());
    Skip();
  }
}

void TRunAllTaskThread::Execute() {
  context_.NotifyRunBegun();
  context_.RedrawAll();
  for (;;) {
    TaskPtr task = NextReadyTask(context_.List());
    if (!task) {
      // A task added since the scan keeps the run going.
      if (EndRunIfNoReadyTask(context_.List())) break;
      continue;
    }
    context_.SetTask(task);
    RunSteps(task);
    context_.NotifyTaskEnded();
  }
  context_.NotifyRunEnded();
  finished_ = true;
}

void TRunAllTaskThread::RunSteps(const TaskPtr& task) {
  // Kinds are read once, but the state is read again after the download, because a failed or
  // broken download must keep the conversion from running.
  const TaskKinds kinds = SnapshotTask(task).Kinds;
  if ((kinds & tkDownload) && !context_.TaskIsBreak()) RunDownloadStep(context_);
  const TzelTaskItem now = SnapshotTask(task);
  if ((kinds & tkConvert) && !IsTaskFailed(now) && !IsTaskBreak(now)) RunConvertStep(context_);
  if ((kinds & tkUpload) && !context_.TaskIsBreak()) RunUploadStep(context_);
}

void TRunAllTaskThread::Skip() {
  const TaskPtr task = CurrentTask();
  if (!task) return;
  // Break first: a transfer that ends because of the cancel must find the
  // task in Break, or it would be taken for a failure.
  BreakTask(task);
  context_.CancelTask();
  // The clients and the converter are copied out under the task lock and stopped after UpdateTask
  // has released it, so no Stop call runs with the task record locked.
  std::shared_ptr<TaskStepResource> resources[3];
  UpdateTask(task, [&resources](const TzelTaskItem& record) {
    resources[0] = record.UploadClient;
    resources[1] = record.SignInClient;
    resources[2] = record.Converter;
  });
  for (const auto& resource : resources)
    if (resource) resource->Stop();
}

void TRunAllTaskThread::Stop() {
  // Every task is marked Break before the grid is redrawn, so the redraw already shows them
  // stopped; Skip then ends the current one.
  BreakAllTasks(context_.List());
  RenderAllTasks(grid_, context_.List());
  Skip();
}

}  // namespace tollimar
