#include "app/task_dialog_opener.h"

#include "tasks/ui/show_task_dialog.h"

namespace tollimar {

bool ShowTaskDialogFor(QWidget* owner, TaskKinds mode, TzelTaskItem& task) {
  return ShowTaskDialog(owner, mode, task);
}

}  // namespace tollimar
