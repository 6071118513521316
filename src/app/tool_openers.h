#pragma once

#include "tasks/task_item.h"

#include <QString>

#include <vector>

class QWidget;

namespace tollimar {

// The tools the main window opens, one function each, so each tool's window
// is wired in one place. Tools whose windows are not part of the program
// yet say so plainly in the message window.

// "<what> is not available yet in this version of Tollimar."
QString ToolNotAvailableText(const QString& what);
void ShowToolNotAvailable(QWidget* owner, const QString& what);

// A new player window on `file`, or an empty one for an empty path.
void OpenPlayerWindow(QWidget* owner, const QString& file);
void OpenSearchWindow(QWidget* owner);
void OpenManagerWindow(QWidget* owner);
void OpenCleanerWindow(QWidget* owner);
// Modal.
void ShowCaptureWindow(QWidget* owner);
// The upload dialog for new upload tasks: the tasks to add, in order; none
// when cancelled.
std::vector<TaskPtr> ShowUploadDialog(QWidget* owner);
// The upload dialog on a copy of an upload task; true when confirmed.
bool EditUploadTask(QWidget* owner, TzelTaskItem& task);

}  // namespace tollimar
