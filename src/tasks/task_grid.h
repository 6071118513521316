#pragma once

#include "tasks/task_grid_model.h"
#include "tasks/task_item.h"

#include <QLocale>
#include <QStringList>

namespace tollimar {

class TaskList;

inline constexpr int TaskGridColumns = 6;

// 6 columns, the header row and one blank data row; header texts: empty,
// "Source File/URL", "Source Size", "Destination Information", "State",
// "Progress".
void SetupTaskGrid(TaskGridModel& grid);

// The six cells of a task's row: kinds, source, size, destination, state,
// progress. A finished task is shown as "Finished".
QStringList TaskRowCells(const TzelTaskItem& task, const QLocale& locale = QLocale::system());

// The progress value and shown state of a task's row (without the task).
TaskRowValues TaskRowRoles(const TzelTaskItem& task);

// Writes the task's cells and values into its grid row, from a snapshot taken first.
// A released task or a row outside the grid draws nothing.
void RenderTaskRow(TaskGridModel& grid, const TaskPtr& task);
// RenderTaskRow for every task, in list order.
void RenderAllTasks(TaskGridModel& grid, const TaskList& list);

}  // namespace tollimar
