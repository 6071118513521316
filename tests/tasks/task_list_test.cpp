/*
 * Tests the free functions that keep a TaskList and its grid in step. AddTaskRow gives each task
 * the next row number, and DeleteTaskRow renumbers the rows below, always keeping the header and
 * at least one blank row. The move functions only reorder the list, so RenderAllTasks must redraw
 * the grid afterwards. BeginRun and EndRunIfNoReadyTask bracket a run, in which NextReadyTask
 * picks the first ready task by row. A runner thread adding tasks concurrently checks that a run
 * never ends with ready work left.
 */
#include "tasks/task_grid.h"
#include "tasks/task_list.h"

#include <QStringList>
#include "support/test_printers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace tollimar {
namespace {

class TaskListTest : public ::testing::Test {
 protected:
  // Each test starts from the header plus one blank row.
  void SetUp() override { SetupTaskGrid(grid_); }

  TaskPtr Add(const QString& source, TaskKinds kinds = tkDownload) {
    TaskPtr task = TaskNew();
    // The list assigns the row, so the task starts with none.
    task->Row = -1;
    task->Kinds = kinds;
    task->Source = source;
    AddTaskRow(grid_, list_, task);
    return task;
  }

  // The source column of every data row, top to bottom.
  QStringList ShownSources() const {
    QStringList sources;
    for (int row = 1; row < grid_.RowCount(); ++row) sources << grid_.Cell(1, row);
    return sources;
  }

  TaskGridModel grid_;
  TaskList list_;
};

TEST_F(TaskListTest, GridShapeWithNoneOneAndManyTasks) {
  EXPECT_EQ(grid_.RowCount(), 2);
  EXPECT_EQ(ShownSources(), QStringList({""}));

  // The first task fills the blank row, so RowCount stays 2. Later tasks append rows 2 and 3.
  EXPECT_EQ(Add(QStringLiteral("a"))->Row, 1);
  EXPECT_EQ(grid_.RowCount(), 2);
  EXPECT_EQ(ShownSources(), QStringList({"a"}));

  Add(QStringLiteral("b"));
  EXPECT_EQ(Add(QStringLiteral("c"))->Row, 3);
  EXPECT_EQ(grid_.RowCount(), 4);
  EXPECT_EQ(ShownSources(), QStringList({"a", "b", "c"}));
  EXPECT_EQ(grid_.rowCount(), 3);
  EXPECT_EQ(grid_.data(grid_.index(2, 1)).toString(), QStringLiteral("c"));
  EXPECT_EQ(list_.Count(), 3);
}

TEST_F(TaskListTest, AddingTheSameTaskTwiceOrNoTaskIsRefused) {
  const TaskPtr a = Add(QStringLiteral("a"));
  // A task already in the list, or a null task, is refused with -1, leaving the list and the grid
  // unchanged.
  EXPECT_EQ(AddTaskRow(grid_, list_, a), -1);
  EXPECT_EQ(AddTaskRow(grid_, list_, nullptr), -1);
  EXPECT_EQ(list_.Count(), 1);
  EXPECT_EQ(grid_.RowCount(), 2);
}

TEST_F(TaskListTest, DeletingRenumbersTheRowsBelow) {
  for (const char* s : {"a", "b", "c", "d"}) Add(QLatin1String(s));
  // Removing b moves c and d up to rows 2 and 3, and row 4 no longer exists.
  ASSERT_TRUE(DeleteTaskRow(grid_, list_, 2));
  EXPECT_EQ(grid_.RowCount(), 4);
  EXPECT_EQ(ShownSources(), QStringList({"a", "c", "d"}));
  EXPECT_EQ(FindTaskByRow(list_, 2)->Source, QStringLiteral("c"));
  EXPECT_EQ(FindTaskByRow(list_, 3)->Source, QStringLiteral("d"));
  EXPECT_EQ(FindTaskByRow(list_, 4), nullptr);

  // Deleting a block from the bottom up.
  ASSERT_TRUE(DeleteTaskRow(grid_, list_, 3));
  ASSERT_TRUE(DeleteTaskRow(grid_, list_, 2));
  EXPECT_EQ(ShownSources(), QStringList({"a"}));
}

TEST_F(TaskListTest, DeletingTheOnlyTaskBlanksItsRowAndKeepsIt) {
  Add(QStringLiteral("a"));
  // The last task's row is blanked rather than removed, and the next task reuses row 1.
  ASSERT_TRUE(DeleteTaskRow(grid_, list_, 1));
  EXPECT_EQ(grid_.RowCount(), 2);
  EXPECT_EQ(grid_.Row(1), QStringList(6, QString()));
  EXPECT_EQ(list_.Count(), 0);
  EXPECT_EQ(Add(QStringLiteral("b"))->Row, 1);
}

TEST_F(TaskListTest, DeletingARowWithoutATaskChangesNothing) {
  Add(QStringLiteral("a"));
  Add(QStringLiteral("b"));
  // Row 0 is the header, row 3 lies past the two tasks and -1 is no row. None of them can be
  // deleted.
  for (int row : {0, 3, -1}) EXPECT_FALSE(DeleteTaskRow(grid_, list_, row)) << row;
  EXPECT_EQ(grid_.RowCount(), 3);
  EXPECT_EQ(ShownSources(), QStringList({"a", "b"}));
}

TEST_F(TaskListTest, ClearLeavesTheHeaderAndOneBlankRow) {
  for (const char* s : {"a", "b", "c"}) Add(QLatin1String(s));
  ClearTasks(grid_, list_);
  EXPECT_EQ(list_.Count(), 0);
  EXPECT_EQ(grid_.RowCount(), 2);
  EXPECT_EQ(ShownSources(), QStringList({""}));
  EXPECT_EQ(grid_.Cell(1, 0), QStringLiteral("Source File/URL"));
}

TEST_F(TaskListTest, MovesSwapNeighboursAndStopAtTheEdges) {
  for (const char* s : {"a", "b", "c"}) Add(QLatin1String(s));
  struct Case {
    bool up;
    int row;
    bool moves;
  };
  // Up from the top, down from the bottom, and rows outside 1 to 3 are all refused. After each
  // refusal the redraw still shows a, b, c.
  const Case cases[] = {{true, 1, false}, {false, 3, false}, {true, 0, false}, {false, 4, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.up ? MoveTaskUp(list_, c.row) : MoveTaskDown(list_, c.row), c.moves) << c.row;
    RenderAllTasks(grid_, list_);
    EXPECT_EQ(ShownSources(), QStringList({"a", "b", "c"}));
  }
  // Moving row 3 up swaps it with row 2, giving a, c, b. Moving row 1 down then gives c, a, b.
  EXPECT_TRUE(MoveTaskUp(list_, 3));
  RenderAllTasks(grid_, list_);
  EXPECT_EQ(ShownSources(), QStringList({"a", "c", "b"}));
  EXPECT_TRUE(MoveTaskDown(list_, 1));
  RenderAllTasks(grid_, list_);
  EXPECT_EQ(ShownSources(), QStringList({"c", "a", "b"}));
}

TEST_F(TaskListTest, NextReadyTaskFollowsRowsNotInsertionOrder) {
  const TaskPtr a = Add(QStringLiteral("a"));
  Add(QStringLiteral("b"));
  const TaskPtr c = Add(QStringLiteral("c"));
  EXPECT_EQ(NextReadyTask(list_), a);
  // These two moves take c from row 3 to row 1, so NextReadyTask now returns c, although a was
  // added first.
  MoveTaskUp(list_, 3);
  MoveTaskUp(list_, 2);
  EXPECT_EQ(NextReadyTask(list_), c);
  UpdateTask(c, [](TzelTaskItem& t) { t.State = TaskState::Downloading; });
  // c is no longer Ready, so the scan passes it and returns a, now in row 2.
  EXPECT_EQ(NextReadyTask(list_), a);
  for (const TaskPtr& task : list_.Tasks()) UpdateTask(task, [](TzelTaskItem& t) { t.State = TaskState::Failed; });
  EXPECT_EQ(NextReadyTask(list_), nullptr);
}

TEST_F(TaskListTest, BreakAndResetRules) {
  const TaskKinds dc = tkDownload | tkConvert;
  struct Case {
    TaskKinds kinds;
    int state;
    int afterBreak;
  };
  const Case cases[] = {
      {tkDownload, 0, 200},   {tkDownload, 1, 200},   {tkDownload, 10, 200}, {dc, 20, 200},
      {tkDownload, 20, 20},   {dc, 30, 200},          {dc, 40, 40},          {tkUpload, 50, 200},
      {tkUpload, 60, 200},    {tkUpload, 70, 200},    {tkUpload, 80, 80},    {tkDownload, 200, 200},
      {tkDownload, 300, 300}, {tkDownload, 301, 301}, {tkUpload, 304, 304},
  };
  for (const Case& c : cases) {
    const TaskPtr task = Add(QString::number(c.state), c.kinds);
    UpdateTask(task, [&](TzelTaskItem& t) { t.State = c.state; });
  }
  // States 1, 10, 30 and the like make the list active before the break.
  EXPECT_EQ(AnyTaskActive(list_), true);
  BreakAllTasks(list_);
  EXPECT_EQ(AnyTaskActive(list_), false);
  for (int i = 0; i < int(std::size(cases)); ++i)
    EXPECT_EQ(SnapshotTask(FindTaskByRow(list_, i + 1)).State, cases[i].afterBreak) << cases[i].state;

  // ResetTask returns every task to Ready, finished and failed ones included.
  for (const TaskPtr& task : list_.Tasks()) ResetTask(task);
  for (const TaskPtr& task : list_.Tasks()) EXPECT_EQ(SnapshotTask(task).State, TaskState::Ready);
}

TEST_F(TaskListTest, ARunRetriesUnfinishedTasksAndEndsOnlyWithoutReadyOnes) {
  const TaskPtr failed = Add(QStringLiteral("failed"));
  const TaskPtr stopped = Add(QStringLiteral("stopped"));
  const TaskPtr finished = Add(QStringLiteral("finished"));
  UpdateTask(failed, [](TzelTaskItem& t) { t.State = TaskState::DownloadFailed; });
  UpdateTask(stopped, [](TzelTaskItem& t) { t.State = TaskState::Break; });
  UpdateTask(finished, [](TzelTaskItem& t) { t.State = TaskState::Downloaded; });

  // Starting a run turns failed and broken tasks back into Ready and leaves finished ones alone. A
  // second BeginRun is refused while the run is in progress.
  ASSERT_TRUE(BeginRun(list_));
  EXPECT_FALSE(BeginRun(list_));
  EXPECT_TRUE(RunInProgress(list_));
  EXPECT_EQ(SnapshotTask(failed).State, TaskState::Ready);
  EXPECT_EQ(SnapshotTask(stopped).State, TaskState::Ready);
  EXPECT_EQ(SnapshotTask(finished).State, TaskState::Downloaded);

  // Ready tasks remain, so the run goes on. Only after both are finished does the run end.
  EXPECT_FALSE(EndRunIfNoReadyTask(list_));
  for (const TaskPtr& task : {failed, stopped}) UpdateTask(task, [](TzelTaskItem& t) { t.State = TaskState::Downloaded; });
  EXPECT_TRUE(EndRunIfNoReadyTask(list_));
  EXPECT_FALSE(RunInProgress(list_));
}

// Records its name when stopped, so the order of stops can be checked.
class RecordingResource : public TaskStepResource {
 public:
  RecordingResource(QString name, QStringList* log) : name_(std::move(name)), log_(log) {}
  void Stop() override { *log_ << name_; }

 private:
  QString name_;
  QStringList* log_;
};

TEST_F(TaskListTest, ReleasingStopsConverterThenSignInThenUploadClient) {
  QStringList stops;
  const TaskPtr task = Add(QStringLiteral("a"));
  UpdateTask(task, [&](TzelTaskItem& t) {
    // The handles are set as upload, sign-in, converter, yet they are stopped as converter,
    // sign-in, upload. The release fixes the order, whatever the order of assignment.
    t.UploadClient = std::make_shared<RecordingResource>(QStringLiteral("upload"), &stops);
    t.SignInClient = std::make_shared<RecordingResource>(QStringLiteral("sign-in"), &stops);
    t.Converter = std::make_shared<RecordingResource>(QStringLiteral("converter"), &stops);
  });
  EXPECT_EQ(SnapshotTask(task).Converter, nullptr);  // snapshots never carry handles
  ASSERT_TRUE(DeleteTaskRow(grid_, list_, 1));
  EXPECT_EQ(stops, QStringList({"converter", "sign-in", "upload"}));
  // The release also clears the task's handle after stopping it.
  EXPECT_EQ(task->Converter, nullptr);
}

TEST_F(TaskListTest, ATaskTheRunnerHoldsOutlivesItsDeletionAndIsNeverDrawn) {
  const TaskPtr held = Add(QStringLiteral("held"));
  Add(QStringLiteral("other"));
  ASSERT_TRUE(DeleteTaskRow(grid_, list_, 1));
  // The runner goes on writing into its task and asks for a redraw.
  UpdateTask(held, [](TzelTaskItem& t) {
    t.State = TaskState::Downloading;
    t.WorkMax = 100;
    t.WorkPos = 50;
  });
  RenderTaskRow(grid_, held);
  EXPECT_EQ(SnapshotTask(held).Row, -1);
  EXPECT_EQ(ShownSources(), QStringList({"other"}));
  EXPECT_EQ(grid_.Cell(4, 1), QStringLiteral("Ready"));
}

// The runner's loop against the user adding tasks meanwhile: every task
// added while the run was in progress is run by it. The runner lingers on
// each task until the next one is added, so adds and scans interleave.
TEST_F(TaskListTest, TasksAddedDuringARunAreRunByIt) {
  // Guards added and done, which tell the runner when it may look at the list again.
  std::mutex mutex;
  std::condition_variable changed;
  int added = 0;
  bool done = false;
  auto addOne = [&] {
    TaskPtr task = TaskNew();
    task->Kinds = tkDownload;
    AddTaskRow(grid_, list_, task);
    const std::lock_guard<std::mutex> guard(mutex);
    ++added;
    changed.notify_all();
    return task;
  };
  // The first task is added before BeginRun and is already Ready, so it counts as run by the run.
  std::vector<TaskPtr> addedDuringRun{addOne()};
  // Record 'first' on the main thread, so the log is not fed by the worker alone.
  ASSERT_TRUE(BeginRun(list_));
  std::thread runner([&] {
    int processed = 0;
    for (;;) {
      if (const TaskPtr task = NextReadyTask(list_)) {
        UpdateTask(task, [](TzelTaskItem& t) { t.State = TaskState::Downloaded; });
        ++processed;
        std::unique_lock<std::mutex> lock(mutex);
        // After each task, the runner waits up to 10 s until a newer add has landed or the main
        // thread is done. This forces adds and scans to interleave.
        changed.wait_for(lock, std::chrono::seconds(10), [&] { return added > processed || done; });
        continue;
      }
      // The run may end only when a scan finds no ready task. A task added just before must still
      // be found, or it would be left unrun.
      if (EndRunIfNoReadyTask(list_)) return;
    }
  });
  for (int i = 0; i < 300 && RunInProgress(list_); ++i) {
    TaskPtr task = addOne();
    // A task counts as added during the run only if the run is still in progress after the add.
    // Every such task must end Downloaded.
    if (RunInProgress(list_)) addedDuringRun.push_back(task);
  }
  {
    const std::lock_guard<std::mutex> guard(mutex);
    // Releases a runner that is still waiting for an add that will never come.
    done = true;
    changed.notify_all();
  }
  runner.join();
  EXPECT_GT(addedDuringRun.size(), 1u);
  for (const TaskPtr& task : addedDuringRun) EXPECT_EQ(SnapshotTask(task).State, TaskState::Downloaded);
  EXPECT_FALSE(RunInProgress(list_));
}

}  // namespace
}  // namespace tollimar
