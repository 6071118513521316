#include "app/task_dialog_opener.h"

#include "app/tool_openers.h"

namespace tollimar {

bool ShowTaskDialogFor(QWidget* owner, TaskKinds mode, TzelTaskItem& task) {
  Q_UNUSED(mode);
  Q_UNUSED(task);
  ShowToolNotAvailable(owner, QStringLiteral("The add/edit task dialog"));
  return false;
}

}  // namespace tollimar
