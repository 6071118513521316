#pragma once

#include "tasks/task_grid_model.h"
#include "tasks/task_item.h"

#include <QList>

#include <mutex>
#include <utility>

namespace tollimar {

// The ordered task list. Invariant: the Rows of its tasks are exactly 1..N,
// each once; list order is the order of insertion, Row order the order shown
// and run. The grid shows N tasks in max(N, 1) data rows.
//
// How the list is shared between the user-interface thread and the runner:
// - Every list change (add, delete, clear, move) and every grid update runs
//   on the user-interface thread. The runner only reads the list, through
//   NextReadyTask, and changes the fields of the task it works on.
// - One lock, TaskLock(), guards the list's order and run flag and every
//   member of every listed record. The functions here take it themselves;
//   the runner changes its task through UpdateTask and reads it through
//   SnapshotTask, and RenderTaskRow draws from a snapshot.
// - Tasks are shared pointers: the list holds one reference and the runner
//   another for the task it works on. Deleting or clearing releases what the
//   task holds (TaskFree: stops its converter, breaks its clients, sets Row
//   to -1) and drops the list's reference, but the record lives on until the
//   runner lets go, so the task the runner holds is never freed under it;
//   a released task (Row -1) is never drawn.
// - A run begins with BeginRun and ends only through EndRunIfNoReadyTask,
//   which looks for a Ready task and clears the run flag in one step under
//   the lock. AddTaskRow appends under the same lock, so a task added while
//   a run is in progress is found by that run's next NextReadyTask or by its
//   final check, and is run by it.
class TaskList {
 public:
  TaskList() = default;
  ~TaskList();  // releases every task, first to last
  TaskList(const TaskList&) = delete;
  TaskList& operator=(const TaskList&) = delete;

  int Count() const;
  QList<TaskPtr> Tasks() const;  // in list order

 private:
  friend struct TaskListAccess;
  QList<TaskPtr> tasks_;
  bool running_ = false;
};

// Appends the task and gives it the next row (the blank row 1 when the list
// is empty, otherwise a new last grid row), then redraws every task.
// Returns the row, or -1 for no task or a task already in the list.
int AddTaskRow(TaskGridModel& grid, TaskList& list, const TaskPtr& task);

// Removes and releases the task in `row`; the tasks below move up one row
// and the grid loses its last data row (the only data row is blanked
// instead). Callers deleting several rows go from the bottom up. A row
// without a task changes nothing and gives false.
bool DeleteTaskRow(TaskGridModel& grid, TaskList& list, int row);

// Header and one blank data row; every task released, first to last.
void ClearTasks(TaskGridModel& grid, TaskList& list);

TaskPtr FindTaskByRow(const TaskList& list, int row);
// The Ready task with the lowest Row, or none.
TaskPtr NextReadyTask(const TaskList& list);

// Swaps the Rows of the task in `row` and its neighbour above (below);
// without both tasks nothing changes. Returns whether they moved. The
// caller redraws.
bool MoveTaskUp(TaskList& list, int row);
bool MoveTaskDown(TaskList& list, int row);

void BreakAllTasks(TaskList& list);
bool AnyTaskActive(const TaskList& list);

// Starts a run unless one is in progress: every task above Ready that is not
// finished (failed and stopped ones included) becomes Ready again. False
// when a run is already in progress.
bool BeginRun(TaskList& list);
// Ends the run if no task is Ready (true); otherwise the run goes on (false).
bool EndRunIfNoReadyTask(TaskList& list);
bool RunInProgress(const TaskList& list);

// A copy of the record taken under the lock, without its handles (a copy
// never keeps a converter or client alive).
TzelTaskItem SnapshotTask(const TaskPtr& task);

// Runs `change` on the record under the lock and returns its result. The
// change must be short and must not call any function of the task engine.
template <typename Change>
auto UpdateTask(const TaskPtr& task, Change&& change) {
  std::lock_guard<std::mutex> guard(TaskLock());
  return std::forward<Change>(change)(*task);
}

}  // namespace tollimar
