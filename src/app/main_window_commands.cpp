// The main window's commands on the task list and its files. Each command
// is refused, silently, when the engine refuses it, before any question.
#include "app/main_window.h"

#include "app/destination_file.h"
#include "app/log_window.h"
#include "app/task_grid_view.h"
#include "tasks/settings.h"
#include "tasks/task_engine.h"

#include <QFileInfo>

namespace tollimar {

// Maps the grid's current row to a task. Callers treat a null result as nothing to act on.
TaskPtr TForm_BAT::CurrentTask() const { return engine_->TaskAt(grid_->CurrentRow()); }

void TForm_BAT::TaskAdded() {
  ShowMainWindow();
}

void TForm_BAT::AddDownloadTask() {
  const TaskPtr task = TaskNew();
  task->Row = -1;
  task->Kinds = tkDownload;
  task->DownloadFile = ReadDefaultDownloadFolder();
  // The task is filled in before the dialog opens, so the dialog starts from these values. Only a
  // confirmed dialog leads to Add.
  if (!services_.task_dialog(this, tkDownload, *task)) return;
  // Only a result above zero from Add brings up the main window.
  if (engine_->Add(task) > 0) TaskAdded();
}

void TForm_BAT::AddConvertTask() {
  const TaskPtr task = TaskNew();
  task->Row = -1;
  task->Kinds = tkConvert;
  if (!services_.task_dialog(this, tkConvert, *task)) return;
  if (engine_->Add(task) > 0) TaskAdded();
}

void TForm_BAT::AddUploadTasks() {
  const std::vector<TaskPtr> tasks = services_.upload_dialog(this);
  // Add's results are not checked here. The window comes up whenever the dialog returned any task.
  for (const TaskPtr& task : tasks) engine_->Add(task);
  if (!tasks.empty()) TaskAdded();
}

void TForm_BAT::EditTask() {
  const int row = grid_->CurrentRow();
  if (!engine_->CanEdit(row)) return;
  // The callback picks the dialog from the Kinds flags: upload first, then download, and anything
  // else gets the convert dialog. Its bool result goes back to Edit.
  engine_->Edit(row, [this](TzelTaskItem& task) {
    if (task.Kinds & tkUpload) return services_.edit_upload_task(this, task);
    return services_.task_dialog(this, (task.Kinds & tkDownload) ? tkDownload : tkConvert, task);
  });
}

void TForm_BAT::DeleteTasks() {
  const auto [first, last] = grid_->SelectedRows();
  if (!engine_->CanDelete(first, last)) return;
  // first == last means a single selected row, which picks the singular question.
  const char* question = first == last ? kDeleteOneQuestion : kDeleteSomeQuestion;
  if (services_.confirm(this, QString::fromLatin1(question), chrome::MessageButton::Yes | chrome::MessageButton::Cancel) !=
      chrome::kMessageYes)
    return;
  engine_->Delete(first, last);
}

void TForm_BAT::ClearAllTasks() {
  if (!engine_->CanClear()) return;
  if (services_.confirm(this, QString::fromLatin1(kClearQuestion),
                        chrome::MessageButton::Yes | chrome::MessageButton::Cancel) != chrome::kMessageYes)
    return;
  engine_->Clear();
}

void TForm_BAT::ResetTaskCommand() { engine_->Reset(grid_->CurrentRow()); }

void TForm_BAT::MoveTasksUp() {
  const auto [first, last] = grid_->SelectedRows();
  // The selection follows the moved block, for example rows 3 to 5 become 2 to 4, but only when
  // MoveUp reports a move.
  if (engine_->MoveUp(first, last)) grid_->SelectRows(first - 1, last - 1);
}

void TForm_BAT::MoveTasksDown() {
  const auto [first, last] = grid_->SelectedRows();
  if (engine_->MoveDown(first, last)) grid_->SelectRows(first + 1, last + 1);
}

void TForm_BAT::OpenDestinationDirectory() {
  const TaskPtr task = CurrentTask();
  if (!task) return;
  // DestinationFile reads a snapshot of the task. An empty path means there is nothing to show.
  const QString path = DestinationFile(SnapshotTask(task));
  if (!path.isEmpty()) services_.show_in_file_manager(path);
}

void TForm_BAT::PlayDestinationVideo() {
  const TaskPtr task = CurrentTask();
  if (!task) return;
  const QString path = DestinationFile(SnapshotTask(task));
  if (path.isEmpty()) return;
  // Only an existing regular file opens the player. A missing path, or a directory, gets the
  // MissingVideoText box instead.
  if (QFileInfo(path).isFile())
    services_.open_player(this, path);
  else
    services_.error(this, MissingVideoText(path));
}

void TForm_BAT::ShowLog() { context_.log_window.ShowLog(); }

void TForm_BAT::OpenHelp() { services_.open_url(QUrl(services_.help_address)); }

void TForm_BAT::OpenHomePage() { services_.open_url(QUrl(services_.home_address)); }

}  // namespace tollimar
