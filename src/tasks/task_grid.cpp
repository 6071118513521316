/*
 * Turns a task record into the text cells and model values of its grid row. Upload tasks show U,
 * their file name, account, category and title; other tasks show D and/or C, their source, output
 * extension and target file. The shown state folds every finished task into Finished. Progress
 * text and value come from WorkPos and WorkMax only while downloading, converting or uploading.
 * RenderTaskRow draws from a snapshot of the task, not the live record.
 */
#include "tasks/task_grid.h"

#include "account/video_records.h"
#include "tasks/format_size.h"
#include "tasks/task_list.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tollimar {
namespace {

QString KindsCell(const TzelTaskItem& task) {
  // An upload task shows only U, whatever other kind bits it has.
  if (task.Kinds & tkUpload) return QStringLiteral("U");
  QString kinds;
  if (task.Kinds & tkDownload) kinds += QLatin1Char('D');
  if (task.Kinds & tkConvert) kinds += QLatin1Char('C');
  return kinds;
}

// lastIndexOf gives -1 when there is no slash, so the whole path is kept.
QString FileNamePart(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

QString SourceCell(const TzelTaskItem& task) {
  return (task.Kinds & tkUpload) ? FileNamePart(task.UploadParams.FileName) : task.Source;
}

QString DestinationCell(const TzelTaskItem& task) {
  const QString bar = QStringLiteral(" | ");
  if (task.Kinds & tkUpload)
    return task.UserName + bar + NameOfCode(VideoCategories(), task.UploadParams.Category) + bar +
           task.UploadParams.Title;
  // The converted file is shown when a conversion follows, the downloaded file otherwise.
  return task.OutputExt + bar + ((task.Kinds & tkConvert) ? task.ConvertFile : task.DownloadFile);
}

// The whole part of WorkPos / WorkMax * 100 (WorkMax at least 1), exact: in
// floating point 57 of 100 would come out as 56.999... and show 56%.
qint64 PercentOf(const TzelTaskItem& task) {
  // kSafe keeps WorkPos * 100 from overflowing: WorkPos 57 and WorkMax 100 give 5700 / 100 = 57; a
  // negative or larger WorkPos takes the floating-point path.
  constexpr qint64 kSafe = std::numeric_limits<qint64>::max() / 100;
  return task.WorkPos >= 0 && task.WorkPos <= kSafe
             ? task.WorkPos * 100 / task.WorkMax
             : static_cast<qint64>(
                   std::floor(static_cast<double>(task.WorkPos) / static_cast<double>(task.WorkMax) * 100.0));
}

QString Percent(const TzelTaskItem& task) { return QString::number(PercentOf(task)) + QLatin1Char('%'); }

int ShownState(const TzelTaskItem& task) { return IsTaskFinished(task) ? TaskState::Finished : task.State; }

// The percentage the progress cell shows, as a number; -1 where it shows none.
int ProgressValue(const TzelTaskItem& task, int shown) {
  switch (shown) {
    case TaskState::Downloading:
    case TaskState::Converting:
    case TaskState::Uploading:
      // A WorkMax below 1 shows no progress; otherwise the value is clamped to 0..100, while the
      // text cell keeps the raw figure, such as 120% when WorkPos overshoots.
      return task.WorkMax < 1 ? -1 : static_cast<int>(std::clamp<qint64>(PercentOf(task), 0, 100));
    case TaskState::Downloaded:
    case TaskState::Converted:
    case TaskState::Uploaded:
      return 100;
    default:
      return -1;
  }
}

QString ProgressCell(const TzelTaskItem& task, int shown, const QLocale& locale) {
  switch (shown) {
    case TaskState::Downloading:
      if (task.WorkMax < 1) return {};
      return Percent(task) + QStringLiteral(" (") + FormatSize(task.WorkPos, locale) + QLatin1Char('/') +
             FormatSize(task.WorkMax, locale) + QLatin1Char(')');
    case TaskState::Converting:
    case TaskState::Uploading:
      return task.WorkMax < 1 ? QString() : Percent(task);
    case TaskState::Downloaded:
    case TaskState::Converted:
    case TaskState::Uploaded:
      return QStringLiteral("100%");
    default:
      return {};
  }
}

}  // namespace

void SetupTaskGrid(TaskGridModel& grid) {
  grid.SetColCount(TaskGridColumns);
  grid.SetRowCount(2);
  // ClearRow also resets the row's values, so the blank row carries no task.
  grid.ClearRow(1);
  grid.SetRow(0, {QString(), QStringLiteral("Source File/URL"), QStringLiteral("Source Size"),
                  QStringLiteral("Destination Information"), QStringLiteral("State"), QStringLiteral("Progress")});
}

QStringList TaskRowCells(const TzelTaskItem& task, const QLocale& locale) {
  const int shown = ShownState(task);
  return {KindsCell(task),
          SourceCell(task),
          task.SourceSize > 0 ? FormatSize(task.SourceSize, locale) : QStringLiteral("Unknown"),
          DestinationCell(task),
          StateName(shown),
          ProgressCell(task, shown, locale)};
}

TaskRowValues TaskRowRoles(const TzelTaskItem& task) {
  const int shown = ShownState(task);
  // The task handle stays null here; RenderTaskRow fills it in.
  return {ProgressValue(task, shown), shown, nullptr};
}

void RenderTaskRow(TaskGridModel& grid, const TaskPtr& task) {
  if (!task) return;
  const TzelTaskItem snapshot = SnapshotTask(task);
  // Row 0 is the header, so only rows 1 to RowCount() - 1 are drawn.
  if (snapshot.Row < 1 || snapshot.Row >= grid.RowCount()) return;
  TaskRowValues values = TaskRowRoles(snapshot);
  values.task = task;
  grid.SetRow(snapshot.Row, TaskRowCells(snapshot), values);
}

void RenderAllTasks(TaskGridModel& grid, const TaskList& list) {
  for (const TaskPtr& task : list.Tasks()) RenderTaskRow(grid, task);
}

}  // namespace tollimar
