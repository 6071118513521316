#pragma once

#include "platform/ui_dispatcher.h"
#include "tasks/redraw_throttle.h"
#include "tasks/run_log.h"
#include "tasks/task_item.h"

#include <QString>

#include <chrono>
#include <functional>
#include <mutex>
#include <stop_token>

namespace tollimar {

class TaskGridModel;
class TaskList;

// What a runner tells its owner. Each is called on the user-interface thread
// while the runner waits for it to return; an empty one is skipped.
struct RunnerNotifications {
  std::function<void()> RunBegun;
  std::function<void()> RunEnded;
  std::function<void()> TaskEnded;
  std::function<void(int state)> StateChanged;  // the current task's state as it now is
  // After every redraw that included the current task's row (a window or the
  // command line shows its progress from it).
  std::function<void(const TaskPtr& task)> TaskDrawn;
};

// The side of a runner its steps use: the current task, its state changes,
// log lines and redraws, each handed to the user-interface thread
// synchronously. Hand-overs go to `receiver` (the runner's owner) and are
// dropped once it is gone or the runner is being torn down. Steps run on the runner's thread; the conversion handlers
// use it from the converter's thread while the runner waits. The current task
// is guarded by its own lock; the task record by TaskLock().
class RunnerContext {
 public:
  RunnerContext(TaskGridModel& grid, TaskList& list, QString libraryFolder,
                RunnerNotifications notifications, UiDispatcher& ui, RunLog& log,
                LifetimeToken receiver = {}, std::chrono::milliseconds stallTimeout = {});
  RunnerContext(const RunnerContext&) = delete;
  RunnerContext& operator=(const RunnerContext&) = delete;

  TaskList& List() { return list_; }
  const QString& LibraryFolder() const { return library_folder_; }
  // How long a media transfer may receive nothing before it fails; zero:
  // as long as the owner lets it (until Skip or Stop).
  std::chrono::milliseconds StallTimeout() const { return stall_timeout_; }

  TaskPtr Task() const;
  // Makes `task` current with a fresh stop source of its own.
  void SetTask(TaskPtr task);

  // Requested when the current task is skipped or stopped: every client a
  // step creates takes it (HttpClient::Cancel), so a skip reaches exactly
  // this task's transfers.
  std::stop_token TaskStop() const;
  void CancelTask();
  // The runner's own stop (teardown): hand-overs stop waiting once it is
  // requested. Set by the runner thread before the first step.
  void SetRunStop(std::stop_token stop) { run_stop_ = std::move(stop); }

  // The only way a runner changes a state: the current task takes `code`
  // unless it is in Break, which is never overwritten; then the owner hears
  // the state as it now is.
  void SetState(int code);
  // The current task's state, or -1 without a current task.
  int State() const;
  bool TaskIsBreak() const { return State() == TaskState::Break; }

  // Changes the current task's record under its lock (see UpdateTask).
  template <typename Change>
  void Update(Change&& change) {
    const TaskPtr task = Task();
    if (!task) return;
    std::lock_guard<std::mutex> guard(TaskLock());
    std::forward<Change>(change)(*task);
  }

  // Appends a line to the run log on the user-interface thread.
  void Log(const QString& text);
  // Redraws every task / the current task's row.
  void RedrawAll();
  void RedrawRow();
  // A progress value changed: redraws the row at most 20 times a second.
  void RedrawProgress();
  // Draws a progress value the throttle held back, if any.
  void FlushProgress();

  void NotifyRunBegun();
  void NotifyRunEnded();
  void NotifyTaskEnded();

 private:
  void Notify(const std::function<void()>& notification);
  bool HandOver(const std::function<void()>& work);
  void AfterDraw(const TaskPtr& task);

  TaskGridModel& grid_;
  TaskList& list_;
  const QString library_folder_;
  const std::chrono::milliseconds stall_timeout_;
  const RunnerNotifications notifications_;
  UiDispatcher& ui_;
  RunLog& log_;
  const LifetimeToken receiver_;
  std::stop_token run_stop_;  // runner thread only
  RedrawThrottle throttle_;

  mutable std::mutex task_lock_;  // guards task_ and task_stop_
  TaskPtr task_;
  std::stop_source task_stop_;
};

}  // namespace tollimar
