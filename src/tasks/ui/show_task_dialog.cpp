#include "tasks/ui/show_task_dialog.h"

#include "tasks/task_engine.h"
#include "tasks/ui/form_add_task.h"

#include <memory>

namespace tollimar {

bool ShowTaskDialog(QWidget* parent, TaskEngine& engine, TaskKinds mode, TaskPtr prefilled) {
  TaskPtr task = std::move(prefilled);
  if (!RunTaskDialog(parent, mode, task)) return false;
  return engine.Add(task) > 0;
}

bool ShowEditTaskDialog(QWidget* parent, TaskEngine& engine, int row) {
  if (!engine.CanEdit(row)) return false;
  return engine.Edit(row, [parent](TzelTaskItem& copy) {
    // The dialog works on a record of its own; the engine puts it back.
    TaskPtr task = std::make_shared<TzelTaskItem>(copy);
    const TaskKinds mode = (copy.Kinds & tkDownload) ? tkDownload : tkConvert;
    if (!RunTaskDialog(parent, mode, task)) return false;
    copy = *task;
    return true;
  });
}

}  // namespace tollimar
