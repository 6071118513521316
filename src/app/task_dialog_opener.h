#pragma once

#include "tasks/task_item.h"

class QWidget;

namespace tollimar {

// The add/edit task dialog as the main window reaches it, for adding a
// download or convert task and for editing a download or convert task.
// `mode` is tkDownload or tkConvert (a download that is converted opens in
// download mode); `task` is the record to fill: a new one (Row -1) or a
// copy of the edited task. True when the user confirmed and `task` holds
// the result.
bool ShowTaskDialogFor(QWidget* owner, TaskKinds mode, TzelTaskItem& task);

}  // namespace tollimar
