/*
 * Runs command-line tasks through the same grid model, task list and runner thread the window
 * uses, and then reports how each task ended. RunTaskList adds every task as a grid row and starts
 * the runner with notifications that draw the progress line and quit a local event loop when the
 * run ends. It then blocks in that loop, and interrupts are routed to the runner's Stop. After the
 * runner is destroyed, it prints a JSON object or a summary line for each task, plus an error for
 * each unfinished one.
 */
#include "cli/task_run.h"

#include "cli/exit_codes.h"
#include "cli/interrupt.h"
#include "cli/output.h"
#include "cli/run_log_printer.h"
#include "cli/task_progress_line.h"
#include "platform/program_folder.h"
#include "tasks/run_all_task_thread.h"
#include "tasks/task_grid.h"
#include "tasks/task_grid_model.h"
#include "tasks/task_list.h"

#include <QEventLoop>
#include <QJsonObject>

#include <memory>

namespace tollimar::cli {
namespace {

QJsonObject TaskJson(const TzelTaskItem& task) {
  return QJsonObject{
      {QStringLiteral("Row"), task.Row},
      {QStringLiteral("Kinds"), static_cast<int>(task.Kinds)},
      {QStringLiteral("State"), task.State},
      {QStringLiteral("StateName"), ShownStateName(task)},
      {QStringLiteral("Source"), task.Source},
      {QStringLiteral("MediaUrl"), task.MediaUrl},
      {QStringLiteral("DownloadFile"), task.DownloadFile},
      {QStringLiteral("ConvertFile"), task.ConvertFile},
      {QStringLiteral("SourceSize"), task.SourceSize},
  };
}

// What the owner of the runner does in the command line: print progress on a
// terminal, end the event loop when the run has ended.
RunnerNotifications Notifications(QEventLoop& loop, bool drawProgress, TaskProgressLine& progress) {
  RunnerNotifications notifications;
  // This is the notification that ends loop.exec() in RunTaskList.
  notifications.RunEnded = [&loop] { loop.quit(); };
  // Clears any drawn progress line when a task ends.
  notifications.TaskEnded = [] { ClearProgressLine(); };
  if (drawProgress) {
    // With no TaskDrawn set, nothing is drawn; this is the case with --json or when output is not
    // a terminal.
    notifications.TaskDrawn = [&progress](const TaskPtr& task) {
      const QString line = progress.Text(SnapshotTask(task));
      if (line.isEmpty())
        ClearProgressLine();
      else
        PrintProgressLine(line);
    };
  }
  return notifications;
}

// What a task works on, for messages: the upload file, else the source.
QString TaskSubject(const TzelTaskItem& task) {
  return (task.Kinds & tkUpload) ? task.UploadParams.FileName : task.Source;
}

}  // namespace

QString ShownStateName(const TzelTaskItem& task) {
  return StateName(IsTaskFinished(task) ? TaskState::Finished : task.State);
}

int RunTaskList(const CommandContext& context, const QList<TaskPtr>& tasks, std::chrono::milliseconds stallTimeout) {
  TaskGridModel grid;
  SetupTaskGrid(grid);
  TaskList list;
  for (const TaskPtr& task : tasks) AddTaskRow(grid, list, task);

  RunLogPrinter printer(ProgramRunLog(), context.json);
  TaskProgressLine progress;
  QEventLoop loop;
  std::unique_ptr<TRunAllTaskThread> runner =
      TRunAllTaskThread::Start(grid, list, ProgramFolder() + QStringLiteral("LibAV"),
                               Notifications(loop, StdoutIsTerminal() && !context.json, progress),
                               MainThreadDispatcher(), ProgramRunLog(), {}, stallTimeout);
  // When Start gives no runner, nothing ran, and no task is reported.
  if (!runner) return kExitFailed;
  OnInterrupt([&runner] { runner->Stop(); });
  // An interrupt that arrived before the callback was registered would otherwise go unnoticed, so
  // it is checked once here.
  if (Interrupted()) runner->Stop();
  loop.exec();
  // The callbacks are removed before the reset because the callback calls Stop through the runner
  // pointer, which is null after the reset.
  RemoveInterruptCallbacks();
  runner.reset();
  ClearProgressLine();

  const bool summary = StdoutIsTerminal() && !context.json;
  bool allFinished = true;
  for (const TaskPtr& task : list.Tasks()) {
    const TzelTaskItem record = SnapshotTask(task);
    allFinished = allFinished && IsTaskFinished(record);
    if (context.json) PrintJson(TaskJson(record));
    if (summary) PrintLine(QStringLiteral("[%1] %2").arg(record.Row).arg(ShownStateName(record)));
    // After an interrupt no per-task errors are printed, but unfinished tasks still make the
    // result kExitFailed.
    if (!IsTaskFinished(record) && !Interrupted())
      PrintError(QStringLiteral("tollimar-cli %1: task %2 ended \"%3\": %4")
                     .arg(context.name)
                     .arg(record.Row)
                     .arg(ShownStateName(record), TaskSubject(record)));
  }
  return allFinished ? kExitOk : kExitFailed;
}

}  // namespace tollimar::cli
