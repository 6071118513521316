#include "app/task_dialog_opener.h"

#include "tasks/ui/form_add_task.h"

#include <memory>

namespace tollimar {

bool ShowTaskDialogFor(QWidget* owner, TaskKinds mode, TzelTaskItem& task) {
  // A record still being filled (Row -1) is a new task: the dialog makes its
  // own with its defaults. An edited task is shown as it stands.
  TaskPtr shown = task.Row == -1 ? nullptr : std::make_shared<TzelTaskItem>(task);
  if (!RunTaskDialog(owner, mode, shown) || !shown) return false;
  task = *shown;
  return true;
}

}  // namespace tollimar
