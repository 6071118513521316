#pragma once

#include "tasks/task_item.h"

class QWidget;

namespace tollimar {

class TaskEngine;

// What the windows call to add or edit a task through the add/edit task
// dialog. Both run the dialog modally (the parent fades meanwhile) and
// return whether a task was added or changed.

// Adds a download task (`mode` holds tkDownload) or a convert task. A
// `prefilled` task (the search window's, the account manager's) is shown in
// the dialog and added when it is accepted; otherwise the dialog makes one.
bool ShowTaskDialog(QWidget* parent, TaskEngine& engine, TaskKinds mode, TaskPtr prefilled = nullptr);

// Edits the task in grid row `row`; its page follows its kinds. The task
// changes only when the dialog is accepted, and not at all when the engine
// refuses the edit (a task is active).
bool ShowEditTaskDialog(QWidget* parent, TaskEngine& engine, int row);

}  // namespace tollimar
