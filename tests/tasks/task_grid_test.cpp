/*
 * Tests the grid's pure drawing helpers. SetupTaskGrid resets a model to a six-column header plus
 * one blank row. TaskRowCells turns a task record into the six cell texts under a given locale,
 * and TaskRowRoles gives the progress and state numbers kept beneath them. RenderTaskRow, SetRate
 * and ClearRow write these values into the model's roles. RowCount and Row count the header as row
 * 0, while the Qt model's rowCount and index do not.
 */
#include "tasks/task_grid.h"

#include "support/test_printers.h"

#include <gtest/gtest.h>

namespace tollimar {
namespace {

// Row 1 is the single data row. Zero work counters mean no known size, which leaves progress
// empty.
TzelTaskItem Task(TaskKinds kinds, int state, qint64 workMax = 0, qint64 workPos = 0) {
  TzelTaskItem task;
  task.Row = 1;
  task.Kinds = kinds;
  task.State = state;
  task.WorkMax = workMax;
  task.WorkPos = workPos;
  return task;
}

TEST(TaskGrid, SetupGivesHeaderAndOneBlankRow) {
  TaskGridModel grid;
  grid.SetColCount(3);
  grid.SetRowCount(5);
  grid.SetCell(1, 1, QStringLiteral("old"));
  // Setup discards the earlier 3 by 5 contents, "old" included.
  SetupTaskGrid(grid);
  EXPECT_EQ(grid.ColCount(), 6);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Row(0), QStringList({"", "Source File/URL", "Source Size", "Destination Information", "State",
                                      "Progress"}));
  EXPECT_EQ(grid.Row(1), QStringList(6, QString()));
  // The header row is served as header data, not as a model row, so the model reports one row.
  EXPECT_EQ(grid.rowCount(), 1);
  EXPECT_EQ(grid.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Destination Information"));
}

TEST(TaskGrid, StateAndProgressCellsOfEveryState) {
  const TaskKinds dc = tkDownload | tkConvert;
  struct Case {
    TzelTaskItem task;
    const char* state;
    const char* progress;
  };
  // The byte cases trace as follows. 1572864/3743416 is 0.420, shown as 42%. 1572864 bytes is 1.50
  // MB and 3743416/1048576 is 3.57 MB. The GB pair is 3 and 6 times 2^30. When WorkMax is 0, no
  // progress is shown.
  const Case cases[] = {
      {Task(tkDownload, 0), "Ready", ""},
      {Task(tkDownload, 1), "Analyzing", ""},
      {Task(tkDownload, 10, 3743416, 1572864), "Downloading", "42% (1.50 MB/3.57 MB)"},
      {Task(tkDownload, 10, 6442450944LL, 3221225472LL), "Downloading", "50% (3.00 GB/6.00 GB)"},
      {Task(tkDownload, 10, 0, 500), "Downloading", ""},
      {Task(tkDownload, 20), "Finished", ""},
      {Task(dc, 20), "Downloaded", "100%"},
      {Task(dc, 30, 100, 57), "Converting", "57%"},  // 0.57 * 100 is 56.99... in floating point
      {Task(tkConvert, 30, 0, 57), "Converting", ""},
      {Task(dc, 40), "Finished", ""},
      {Task(tkUpload, 50), "Logining", ""},
      {Task(tkUpload, 60), "Logined", ""},
      {Task(tkUpload, 70, 3, 2), "Uploading", "66%"},
      {Task(tkUpload, 80), "Finished", ""},
      {Task(tkDownload, 100), "Finished", ""},
      {Task(tkDownload, 200, 10, 5), "Break", ""},
      {Task(tkDownload, 300), "Failed", ""},
      {Task(tkDownload, 301), "Download Failed", ""},
      {Task(tkConvert, 302), "Convert Failed", ""},
      {Task(tkUpload, 303), "Login Failed", ""},
      {Task(tkUpload, 304), "Upload Failed", ""},
      {Task(tkDownload, 5), "Invalid", ""},
      {Task(tkDownload, -1), "Invalid", ""},
  };
  for (const Case& c : cases) {
    // QLocale::c() fixes the number format, so the expected strings hold on any machine.
    const QStringList cells = TaskRowCells(c.task, QLocale::c());
    ASSERT_EQ(cells.size(), 6);
    // State 20 reads Finished for a download alone and Downloaded with 100% when a conversion
    // follows. 2/3 upload progress shows 66%, so the percentage is truncated. 5 and -1 are not
    // states and read Invalid.
    EXPECT_EQ(cells[4], QLatin1String(c.state)) << "state " << c.task.State;
    EXPECT_EQ(cells[5], QLatin1String(c.progress)) << "state " << c.task.State;
  }
}

TEST(TaskGrid, KindSourceSizeAndDestinationCells) {
  TzelTaskItem download = Task(tkDownload, 0);
  download.Source = QStringLiteral("http://www.youtube.com/watch?v=abc");
  download.OutputExt = QStringLiteral(".flv");
  download.DownloadFile = QStringLiteral("/v/yt_abc.flv");
  // ConvertFile is set but not shown, because a download-only task's destination uses
  // DownloadFile.
  download.ConvertFile = QStringLiteral("/v/unused.mp4");

  TzelTaskItem both = download;
  both.Kinds = tkDownload | tkConvert;
  both.OutputExt = QStringLiteral(".mp4");
  both.ConvertFile = QStringLiteral("/v/yt_abc.mp4");
  // 5905580032/2^30 is 5.5, shown as "5.50 GB". 1023 bytes stays in bytes, while 2048 becomes
  // "2.00 KB". The plain download has no SourceSize set and shows "Unknown".
  both.SourceSize = 5905580032LL;

  TzelTaskItem convert = Task(tkConvert, 0);
  convert.Source = QStringLiteral("/home/me/in.avi");
  convert.SourceSize = 1023;
  convert.OutputExt = QStringLiteral(".3gp");
  convert.ConvertFile = QStringLiteral("/home/me/in.3gp");

  TzelTaskItem upload = Task(tkUpload, 0);
  upload.Source = QStringLiteral("ignored");
  upload.UserName = QStringLiteral("me");
  upload.UploadParams.FileName = QStringLiteral("/home/me/clips/holiday.avi");
  upload.UploadParams.Category = QStringLiteral("10");
  upload.UploadParams.Title = QStringLiteral("Holiday");
  upload.SourceSize = 2048;

  // An upload's source cell shows the file name of UploadParams.FileName, not Source. Its
  // destination reads user | category | title. Category "10" is shown as Music, while "3" has no
  // name and leaves the middle part empty.
  TzelTaskItem unknownCategory = upload;
  unknownCategory.UploadParams.Category = QStringLiteral("3");

  struct Case {
    const TzelTaskItem& task;
    QStringList first4;
  };
  const Case cases[] = {
      {download, {"D", "http://www.youtube.com/watch?v=abc", "Unknown", ".flv | /v/yt_abc.flv"}},
      {both, {"DC", "http://www.youtube.com/watch?v=abc", "5.50 GB", ".mp4 | /v/yt_abc.mp4"}},
      {convert, {"C", "/home/me/in.avi", "1023 Byte(s)", ".3gp | /home/me/in.3gp"}},
      {upload, {"U", "holiday.avi", "2.00 KB", "me | Music | Holiday"}},
      {unknownCategory, {"U", "holiday.avi", "2.00 KB", "me |  | Holiday"}},
  };
  // Only the first four cells are compared, because state and progress are checked above.
  for (const Case& c : cases) EXPECT_EQ(TaskRowCells(c.task, QLocale::c()).mid(0, 4), c.first4) << c.first4[0].toStdString();
}

TEST(TaskGrid, RowValuesBeneathTheTexts) {
  const TaskKinds dc = tkDownload | tkConvert;
  struct Case {
    TzelTaskItem task;
    int progress;
    int state;
  };
  const Case cases[] = {
      {Task(tkDownload, 0), -1, 0},
      {Task(tkDownload, 10, 3743416, 1572864), 42, 10},
      {Task(tkDownload, 10, 0, 500), -1, 10},
      {Task(tkDownload, 10, 100, 250), 100, 10},  // more arrived than announced
      {Task(dc, 20), 100, 20},
      {Task(tkDownload, 20), -1, 100},
      {Task(dc, 30, 100, 57), 57, 30},
      {Task(tkUpload, 70, 3, 2), 66, 70},
      {Task(tkDownload, 200, 10, 5), -1, 200},
  };
  for (const Case& c : cases) {
    const TaskRowValues values = TaskRowRoles(c.task);
    EXPECT_EQ(values.progress, c.progress) << "state " << c.task.State;
    EXPECT_EQ(values.state, c.state) << "state " << c.task.State;
  }
}

TEST(TaskGrid, RateStaysForTheSameStepAndGoesWithIt) {
  TaskGridModel grid;
  SetupTaskGrid(grid);
  const TaskPtr task = TaskNew();
  task->Kinds = tkDownload;
  task->Row = 1;
  task->State = TaskState::Downloading;
  task->WorkMax = 100;
  RenderTaskRow(grid, task);
  // The rate is stored per row, apart from the task record. Rendering again in the same state
  // keeps it, and only the progress moves to 50.
  grid.SetRate(1, QStringLiteral("1.00 KB/s"), QStringLiteral("00:10"));
  task->WorkPos = 50;
  RenderTaskRow(grid, task);
  const QModelIndex cell = grid.index(0, 5);
  EXPECT_EQ(grid.data(cell, TaskGridModel::ProgressRole).toInt(), 50);
  EXPECT_EQ(grid.data(cell, TaskGridModel::SpeedRole).toString(), QStringLiteral("1.00 KB/s"));
  EXPECT_EQ(grid.data(cell, TaskGridModel::TaskRole).value<TaskPtr>(), task);
  task->State = TaskState::Break;
  // Leaving Downloading for Break clears both speed and time left.
  RenderTaskRow(grid, task);
  EXPECT_TRUE(grid.data(cell, TaskGridModel::SpeedRole).toString().isEmpty());
  EXPECT_TRUE(grid.data(cell, TaskGridModel::TimeLeftRole).toString().isEmpty());
  grid.ClearRow(1);
  EXPECT_FALSE(grid.data(cell, TaskGridModel::TaskRole).isValid());
  // A cleared row has no task and reads state -1.
  EXPECT_EQ(grid.data(cell, TaskGridModel::StateRole).toInt(), -1);
}

}  // namespace
}  // namespace tollimar
