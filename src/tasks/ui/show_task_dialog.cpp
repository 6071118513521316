#include "tasks/ui/show_task_dialog.h"

#include "tasks/task_engine.h"
#include "tasks/ui/form_add_task.h"

#include <memory>

namespace tollimar {

bool ShowTaskDialog(QWidget* parent, TaskKinds mode, TzelTaskItem& task) {
  // The dialog works on a record of its own; `task` takes it on OK.
  TaskPtr shown = task.Source.isEmpty() ? nullptr : std::make_shared<TzelTaskItem>(task);
  if (!RunTaskDialog(parent, mode, shown)) return false;
  const int row = task.Row;
  task = *shown;
  task.Row = row;
  return true;
}

bool ShowTaskDialog(QWidget* parent, TaskEngine& engine, TaskKinds mode, TaskPtr prefilled) {
  TaskPtr task = std::move(prefilled);
  if (!RunTaskDialog(parent, mode, task)) return false;
  return engine.Add(task) > 0;
}

bool ShowEditTaskDialog(QWidget* parent, TaskEngine& engine, int row) {
  if (!engine.CanEdit(row)) return false;
  return engine.Edit(row, [parent](TzelTaskItem& copy) {
    return ShowTaskDialog(parent, (copy.Kinds & tkDownload) ? tkDownload : tkConvert, copy);
  });
}

}  // namespace tollimar
