#pragma once

#include "platform/ui_dispatcher.h"
#include "tasks/run_log.h"
#include "tasks/runner_context.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace tollimar {

class TaskGridModel;
class TaskList;

// The worker thread that runs the task list once from top to bottom: it
// takes the Ready task with the lowest row, runs its steps in the order
// download, convert, upload, and goes on until no Ready task is left. Tasks
// added or moved during the run are taken in their current order. It reports
// only through the notifications, grid redraws and run-log lines, each handed
// to the user-interface thread synchronously.
//
// Threads: Start, Skip, Stop and the destructor belong to the user-interface
// thread; CurrentTask may be read from any thread. Destroying a runner that
// is still running stops it (as Stop does) and waits for its thread, which
// gives up any hand-over it is waiting for: it never deadlocks.
class TRunAllTaskThread {
 public:
  // Starts a run of `list` on a new thread: failed and stopped tasks become
  // Ready again, finished ones are skipped. Null when a run of the list is
  // already in progress. `libraryFolder` is where the converter loads its
  // codec libraries from (the program folder + "LibAV"). A media transfer
  // that receives nothing for `stallTimeout` fails; zero (the windows) waits
  // until the user skips.
  static std::unique_ptr<TRunAllTaskThread> Start(TaskGridModel& grid, TaskList& list,
                                                  const QString& libraryFolder,
                                                  RunnerNotifications notifications,
                                                  UiDispatcher& ui = MainThreadDispatcher(),
                                                  RunLog& log = ProgramRunLog(),
                                                  LifetimeToken receiver = {},
                                                  std::chrono::milliseconds stallTimeout = {});

  // Stops a run still in progress and waits for the thread to end. Never
  // destroy a runner from inside one of its notifications: the runner is
  // waiting for that notification to return.
  ~TRunAllTaskThread();
  TRunAllTaskThread(const TRunAllTaskThread&) = delete;
  TRunAllTaskThread& operator=(const TRunAllTaskThread&) = delete;

  // The task being worked on (the last one once the run has ended), or none
  // before the first.
  TaskPtr CurrentTask() const { return context_.Task(); }

  // Skip: the current task becomes Break, then its transfers are cancelled,
  // its clients disconnected and its converter stopped,
  // so the running step ends promptly and the run goes on with the next
  // Ready task.
  void Skip();
  // Stop: every Ready and active task becomes Break, the grid is redrawn and
  // the current task skipped, so the run ends after it.
  void Stop();

 private:
  TRunAllTaskThread(TaskGridModel& grid, TaskList& list, const QString& libraryFolder,
                    RunnerNotifications notifications, UiDispatcher& ui, RunLog& log,
                    LifetimeToken receiver, std::chrono::milliseconds stallTimeout);
  void Execute();
  void RunSteps(const TaskPtr& task);

  TaskGridModel& grid_;
  RunnerContext context_;
  std::atomic<bool> finished_{false};  // the run has ended
  std::jthread thread_;  // last: joins before the context goes
};

}  // namespace tollimar
