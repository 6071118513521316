/*
 * Implements the task list's operations and the runner's access to it. Each function takes
 * TaskLock() only for the list change and releases it before touching the grid or stopping a
 * task's resources. Removed tasks are collected under the lock and freed through TaskFree after
 * the lock is released, because TaskFree takes the lock itself. Row numbers carry the shown order,
 * not list positions: moving swaps Rows, deleting shifts higher Rows down, and lookups search by
 * Row.
 */
#include "tasks/task_list.h"

#include "tasks/task_grid.h"

#include <algorithm>

namespace tollimar {

// The list's members, for the functions of this file; callers hold TaskLock().
struct TaskListAccess {
  // As a friend of TaskList, this gives the file's functions access to its private members; none
  // of these accessors lock, so every caller holds TaskLock().
  static QList<TaskPtr>& Tasks(TaskList& list) { return list.tasks_; }
  static const QList<TaskPtr>& Tasks(const TaskList& list) { return list.tasks_; }
  static bool& Running(TaskList& list) { return list.running_; }
  static bool Running(const TaskList& list) { return list.running_; }
};

namespace {

using Guard = std::lock_guard<std::mutex>;

// Searches by Row rather than by position, because moves change Rows without reordering the list.
// Returns null for a row with no task, 0 and -1 included.
TaskPtr FindLocked(const TaskList& list, int row) {
  for (const TaskPtr& task : TaskListAccess::Tasks(list))
    if (task->Row == row) return task;
  return nullptr;
}

TaskPtr NextReadyLocked(const TaskList& list) {
  TaskPtr next;
  // Takes the lowest Row among Ready tasks so runs follow the shown order. For example, if Ready
  // tasks sit at Rows 3 and 2, the one at Row 2 is chosen even if Row 3 was added first.
  for (const TaskPtr& task : TaskListAccess::Tasks(list))
    if (task->State == TaskState::Ready && (!next || task->Row < next->Row)) next = task;
  return next;
}

bool SwapRows(TaskList& list, int row, int neighbour) {
  Guard guard(TaskLock());
  const TaskPtr a = FindLocked(list, row);
  const TaskPtr b = FindLocked(list, neighbour);
  if (!a || !b) return false;
  // Only the Row fields trade places; the list itself keeps its insertion order.
  std::swap(a->Row, b->Row);
  return true;
}

void FreeAll(const QList<TaskPtr>& tasks) {
  for (const TaskPtr& task : tasks) TaskFree(task);
}

}  // namespace

TaskList::~TaskList() {
  QList<TaskPtr> tasks;
  {
    Guard guard(TaskLock());
    // The list is emptied under the lock and the tasks are freed after it, since TaskFree takes
    // the lock itself.
    tasks.swap(tasks_);
  }
  FreeAll(tasks);
}

int TaskList::Count() const {
  Guard guard(TaskLock());
  return static_cast<int>(tasks_.size());
}

QList<TaskPtr> TaskList::Tasks() const {
  Guard guard(TaskLock());
  return tasks_;
}

int AddTaskRow(TaskGridModel& grid, TaskList& list, const TaskPtr& task) {
  if (!task) return -1;
  int row = -1;
  {
    Guard guard(TaskLock());
    QList<TaskPtr>& tasks = TaskListAccess::Tasks(list);
    // A task already in the list is refused, so no record ever gets two rows.
    if (tasks.contains(task)) return -1;
    row = static_cast<int>(tasks.size()) + 1;
    task->Row = row;
    tasks.append(task);
  }
  // The grid's row count includes the header. For the first task, row is 1 and the grid stays at
  // two rows, so the blank row becomes the task's row.
  grid.SetRowCount(row + 1);
  RenderAllTasks(grid, list);
  return row;
}

bool DeleteTaskRow(TaskGridModel& grid, TaskList& list, int row) {
  TaskPtr removed;
  {
    Guard guard(TaskLock());
    QList<TaskPtr>& tasks = TaskListAccess::Tasks(list);
    removed = FindLocked(list, row);
    if (!removed) return false;
    tasks.removeOne(removed);
    // Closes the gap so Rows stay 1..N: deleting row 2 of 4 turns rows 3 and 4 into 2 and 3.
    for (const TaskPtr& task : tasks)
      if (task->Row > row) --task->Row;
  }
  TaskFree(removed);
  // The grid keeps the header plus at least one data row, so the last remaining data row is
  // blanked instead of removed.
  if (grid.RowCount() > 2)
    grid.SetRowCount(grid.RowCount() - 1);
  else
    grid.ClearRow(1);
  RenderAllTasks(grid, list);
  return true;
}

void ClearTasks(TaskGridModel& grid, TaskList& list) {
  grid.SetRowCount(2);
  grid.ClearRow(1);
  QList<TaskPtr> tasks;
  {
    Guard guard(TaskLock());
    tasks.swap(TaskListAccess::Tasks(list));
  }
  FreeAll(tasks);
}

TaskPtr FindTaskByRow(const TaskList& list, int row) {
  Guard guard(TaskLock());
  return FindLocked(list, row);
}

TaskPtr NextReadyTask(const TaskList& list) {
  Guard guard(TaskLock());
  return NextReadyLocked(list);
}

bool MoveTaskUp(TaskList& list, int row) { return SwapRows(list, row, row - 1); }

bool MoveTaskDown(TaskList& list, int row) { return SwapRows(list, row, row + 1); }

void BreakAllTasks(TaskList& list) {
  for (const TaskPtr& task : list.Tasks()) BreakTask(task);
}

bool AnyTaskActive(const TaskList& list) {
  Guard guard(TaskLock());
  const QList<TaskPtr>& tasks = TaskListAccess::Tasks(list);
  return std::any_of(tasks.cbegin(), tasks.cend(), [](const TaskPtr& task) { return IsTaskActive(*task); });
}

bool BeginRun(TaskList& list) {
  Guard guard(TaskLock());
  if (TaskListAccess::Running(list)) return false;
  for (const TaskPtr& task : TaskListAccess::Tasks(list))
    if (task->State > TaskState::Ready && !IsTaskFinished(*task)) task->State = TaskState::Ready;
  TaskListAccess::Running(list) = true;
  return true;
}

bool EndRunIfNoReadyTask(TaskList& list) {
  Guard guard(TaskLock());
  if (NextReadyLocked(list)) return false;
  TaskListAccess::Running(list) = false;
  return true;
}

bool RunInProgress(const TaskList& list) {
  Guard guard(TaskLock());
  return TaskListAccess::Running(list);
}

TzelTaskItem SnapshotTask(const TaskPtr& task) {
  Guard guard(TaskLock());
  TzelTaskItem copy = *task;
  // The record still holds its handles, so these only drop the copy's share.
  copy.Converter.reset();
  copy.UploadClient.reset();
  copy.SignInClient.reset();
  return copy;
}

}  // namespace tollimar
