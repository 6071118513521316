/*
 * Gives each tool the main window can open one entry point. Only the player leads to a real
 * window; every other tool shows an information message saying it is not available. After that
 * message, the upload functions return an empty list and false, so callers add or change no task.
 */
#include "app/tool_openers.h"

#include "app/chrome/message_window.h"
#include "media/ui/open_player_window.h"

namespace tollimar {

QString ToolNotAvailableText(const QString& what) {
  return what + QStringLiteral(" is not available yet in this version of Tollimar.");
}

void ShowToolNotAvailable(QWidget* owner, const QString& what) {
  chrome::ShowMessageWindow(ToolNotAvailableText(what), chrome::MessageKind::Information, chrome::kButtonsOk, owner);
}

// Passes the path on unchanged.
void OpenPlayerWindow(QWidget* owner, const QString& file) { media::OpenPlayerWindow(owner, file); }

void OpenSearchWindow(QWidget* owner) { ShowToolNotAvailable(owner, QStringLiteral("Video search")); }

void OpenManagerWindow(QWidget* owner) { ShowToolNotAvailable(owner, QStringLiteral("The YouTube manager")); }

void OpenCleanerWindow(QWidget* owner) { ShowToolNotAvailable(owner, QStringLiteral("The duplicate cleaner")); }

void ShowCaptureWindow(QWidget* owner) { ShowToolNotAvailable(owner, QStringLiteral("Video capture")); }

std::vector<TaskPtr> ShowUploadDialog(QWidget* owner) {
  ShowToolNotAvailable(owner, QStringLiteral("The upload dialog"));
  return {};
}

bool EditUploadTask(QWidget* owner, TzelTaskItem& task) {
  // The task is left untouched, so the caller's copy stays as it was.
  Q_UNUSED(task);
  ShowToolNotAvailable(owner, QStringLiteral("The upload dialog"));
  return false;
}

}  // namespace tollimar
