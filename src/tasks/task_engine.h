#pragma once

#include "platform/lifetime.h"
#include "platform/ui_dispatcher.h"
#include "tasks/progress_rate.h"
#include "tasks/run_all_task_thread.h"
#include "tasks/run_log.h"
#include "tasks/task_grid_model.h"
#include "tasks/task_list.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace tollimar {

// The task list of the program with everything around it: the grid model
// that shows it, the run log, and the runner that works it. Windows and
// other creators reach the list only through this object.
//
// Commands that free or rewrite tasks (edit, delete, clear, reset, start)
// are refused while a task is active; each command returns whether it was
// done, and a Can... function answers beforehand, so a window can refuse
// before it asks the user anything. Rows are grid rows, numbered from 1.
//
// The runner's notifications arrive as the signals below, on the
// user-interface thread, while the runner waits for them; the run-log
// signals arrive on the user-interface thread whatever thread appended, in
// the log's order. After Close (or destruction) no signal is emitted any
// more.
//
// User-interface thread only. Never destroy the engine from a slot of
// RunBegun, RunEnded, TaskEnded or StateChanged (the runner is waiting for
// that slot to return); Close called there stops the run at once and lets
// go of the runner and the tasks once the notification has returned.
class TaskEngine : public QObject {
  Q_OBJECT

 public:
  // `libraryFolder` is where conversions load the converter from (the
  // program folder + "LibAV").
  explicit TaskEngine(QString libraryFolder, UiDispatcher& ui = MainThreadDispatcher(),
                      QObject* parent = nullptr);
  // The same, writing its run log into `log` (the program's run log, which
  // the log window shows) instead of a log of its own. `log` outlives the
  // engine.
  TaskEngine(QString libraryFolder, RunLog& log, UiDispatcher& ui = MainThreadDispatcher(),
             QObject* parent = nullptr);
  ~TaskEngine() override;  // closes
  TaskEngine(const TaskEngine&) = delete;
  TaskEngine& operator=(const TaskEngine&) = delete;

  TaskGridModel& Grid() { return grid_; }
  const TaskList& List() const { return list_; }
  RunLog& Log() { return log_; }

  int Count() const { return list_.Count(); }
  TaskPtr TaskAt(int row) const { return FindTaskByRow(list_, row); }
  // Some task is active (analysing, downloading, converting, signing in,
  // uploading, or downloaded with a conversion to come).
  bool Busy() const;
  // A runner is running: from Start until its run-ended notification (a
  // stopped runner still runs until it has ended its current step).
  bool Running() const { return runner_ != nullptr; }
  // The running runner's current task, or none.
  TaskPtr CurrentTask() const;
  bool Closed() const { return closed_; }

  // Appends a task (always allowed until Close); returns its row, or -1.
  int Add(const TaskPtr& task);

  bool CanEdit(int row) const;
  // Calls `edit` with a copy of the task in `row` (it may open a dialog);
  // when it returns true and the task is still in its row and not active,
  // the copy replaces the task's record (its row and the handles of its
  // running step stay) and the row is redrawn.
  bool Edit(int row, const std::function<bool(TzelTaskItem& task)>& edit);

  // The selected rows first..last; a task in `first` is needed.
  bool CanDelete(int first, int last) const;
  bool Delete(int first, int last);  // from the bottom row up
  bool CanClear() const;
  bool Clear();
  bool CanReset(int row) const;
  bool Reset(int row);

  // Moves the selected rows first..last one row up (the selection must begin
  // at row 2 or below) or down (it must end above the last row). The caller
  // moves its selection with them.
  bool CanMoveUp(int first, int last) const;
  bool MoveUp(int first, int last);
  bool CanMoveDown(int first, int last) const;
  bool MoveDown(int first, int last);

  bool CanStart() const;  // no runner running, not busy, list not empty
  bool Start();
  bool CanStop() const { return Running(); }
  // Every Ready and active task becomes Break and the current task is
  // skipped; the run then ends after the current step.
  bool Stop();
  bool CanSkip() const { return CurrentTask() != nullptr; }
  // The current task becomes Break and its step is broken off; the run goes
  // on with the next Ready task.
  bool Skip();

  // Stops a run in progress, waits for the runner's thread (which gives up
  // any hand-over it is waiting for), and releases every task. Afterwards
  // every command is refused and nothing is signalled.
  void Close();

 signals:
  void RunBegun();
  void RunEnded();
  void TaskEnded();
  void StateChanged(int state);  // the current task's state as it now is
  void LogAppended(const QStringList& lines);
  void LogCleared();

 private:
  TaskEngine(QString libraryFolder, std::unique_ptr<RunLog> ownLog, UiDispatcher& ui, QObject* parent);
  RunnerNotifications Notifications();
  void Notify(const std::function<void()>& emitSignal);
  void TaskDrawn(const TaskPtr& task);
  void FinishRun();
  void ObserveLog();
  void Release();
  bool HasTask(int first, int last) const;

  const QString library_folder_;
  UiDispatcher& ui_;
  TaskGridModel grid_;
  TaskList list_;
  std::unique_ptr<RunLog> own_log_;  // when no log was handed in
  RunLog& log_;
  ProgressMeter meter_;
  int log_observer_ = 0;
  int notifying_ = 0;   // depth of runner notifications being emitted
  bool closed_ = false;    // commands are refused
  bool released_ = false;  // the runner and the tasks are gone
  Lifetime lifetime_;   // hand-overs to the engine; ends at Close
  // The running runner, and the one whose run has ended (it cannot be
  // destroyed inside its own run-ended notification; it goes at the next
  // Start or at Close). Last, so they go before the list and grid they use.
  std::unique_ptr<TRunAllTaskThread> ended_runner_;
  std::unique_ptr<TRunAllTaskThread> runner_;
};

}  // namespace tollimar
