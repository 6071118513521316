/*
 * Implements the RunnerTest fixture. Tasks are added to the shared grid and list. RunToEnd starts
 * a TRunAllTaskThread over them and pumps a local event loop until the run ends or times out. The
 * query helpers then read task state, the grid's state cell and the run log. RunToEnd wraps the
 * caller's notifications: StateChanged is recorded into states_ and RunEnded is counted in
 * runs_ended_, and each then forwards to the caller's hook when one is set.
 */
#include "runner_harness.h"

#include "tasks/task_grid.h"

#include <QEventLoop>
#include <QTimer>

namespace tollimar::test {

RunnerTest::RunnerTest() { SetupTaskGrid(grid_); }

RunnerTest::~RunnerTest() {
  // A runner can outlive RunToEnd only if the test returned early, for example after the fatal
  // ASSERT_TRUE there; it is stopped before it is destroyed.
  if (runner_) runner_->Stop();
  runner_.reset();
}

QString RunnerTest::PathOf(const QString& name) const {
  return name.startsWith(QLatin1Char('/')) ? name : dir_.filePath(name);
}

TaskPtr RunnerTest::Add(const TaskPtr& task) {
  AddTaskRow(grid_, list_, task);
  return task;
}

TaskPtr RunnerTest::AddDownload(const QString& source, const QString& file, TaskKinds kinds) {
  TaskPtr task = TaskNew();
  task->Row = -1;
  task->Kinds = kinds;
  task->Source = source;
  task->DownloadFile = PathOf(file);
  task->DownloadExt = QStringLiteral(".flv");
  task->OutputExt = QStringLiteral(".flv");
  return Add(task);
}

void RunnerTest::RunToEnd(const RunnerNotifications& hooks, std::chrono::milliseconds timeout) {
  QEventLoop loop;
  bool ended = false;
  RunnerNotifications notifications = hooks;
  notifications.StateChanged = [this, hooks](int state) {
    states_.push_back(state);
    if (hooks.StateChanged) hooks.StateChanged(state);
  };
  // This lambda captures `ended` and `loop` by reference, so they live only during this call;
  // runner_ is reset before the function returns.
  notifications.RunEnded = [&, hooks] {
    ended = true;
    ++runs_ended_;
    if (hooks.RunEnded) hooks.RunEnded();
    loop.quit();
  };
  runner_ = TRunAllTaskThread::Start(grid_, list_, library_folder_, notifications, MainThreadDispatcher(), log_, {},
                                     stall_timeout_);
  ASSERT_TRUE(runner_);
  // The time-out quits the same loop that RunEnded quits; `ended` is what tells the two cases
  // apart afterwards.
  QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
  loop.exec();
  // On a time-out the runner is stopped and the loop is pumped for up to 10 more seconds, so a
  // late RunEnded can still be delivered and end the wait early.
  if (!ended) {
    ADD_FAILURE() << "the run did not end in time";
    runner_->Stop();
    QTimer::singleShot(std::chrono::seconds(10), &loop, &QEventLoop::quit);
    loop.exec();
  }
  runner_.reset();
}

int RunnerTest::StateOf(const TaskPtr& task) const { return SnapshotTask(task).State; }

// Column 4 of the grid, at the row the task's snapshot reports.
QString RunnerTest::ShownState(const TaskPtr& task) const { return grid_.Cell(4, SnapshotTask(task).Row); }

bool RunnerTest::LogHas(const QString& line) const { return log_.Lines().contains(line); }

// Linear scan over every log line; the first match wins.
bool RunnerTest::LogHasPrefix(const QString& prefix) const {
  for (const QString& line : log_.Lines())
    if (line.startsWith(prefix)) return true;
  return false;
}

}  // namespace tollimar::test
