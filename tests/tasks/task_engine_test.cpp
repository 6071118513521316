// The task engine: its command rules, and start, stop, skip and close
// during a run against the fake site.

#include "fixtures/fake_site/fake_site.h"
#include "support/temp_home.h"
#include "tasks/task_engine.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include "support/test_printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

namespace tollimar::test {
namespace {

const QString kMediaHost = QStringLiteral("media.example");

// Handles events until `done` holds or `ms` pass; whether it holds.
bool WaitUntil(const std::function<bool()>& done, int ms = 10000) {
  // The deadline starts before the first check, so a condition that never holds gives up after
  // about `ms` milliseconds.
  QDeadlineTimer deadline(ms);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    // Each pass waits at most 20 ms for events and handles them. Queued engine signals therefore
    // reach the recording lambdas, and a new check runs at least every 20 ms.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

// Row -1 marks a task that sits in no list. A task also reads back as -1 after Close or deletion,
// as the tests below expect.
TaskPtr NewDownload(const QString& source, const QString& file) {
  TaskPtr task = TaskNew();
  task->Row = -1;
  task->Kinds = tkDownload;
  task->Source = source;
  task->DownloadFile = file;
  task->OutputExt = QStringLiteral(".flv");
  return task;
}

// Fixture whose fake site serves two bodies. clip.flv is a 20000-byte page that finishes at once.
// endless.flv is a slow body with no end, which holds its task in Downloading until it is stopped,
// skipped or closed.
class TaskEngineTest : public ::testing::Test {
 protected:
  TaskEngineTest() {
    site_.Serve(kMediaHost, "/clip.flv", FakeResponse::Page(QByteArray(20000, 'v'), "video/x-flv"));
    site_.Serve(kMediaHost, "/endless.flv", FakeResponse::SlowEndless(std::chrono::milliseconds(10)));
    // Only the first engine is watched. A test that replaces engine_ gets no events or states from
    // the new one.
    Watch(*engine_);
  }

  void Watch(TaskEngine& engine) {
    // Each signal is logged by name, so Count("ended") and similar calls can wait for a given
    // number of run or task ends.
    QObject::connect(&engine, &TaskEngine::RunBegun, [this] { events_.push_back("begun"); });
    QObject::connect(&engine, &TaskEngine::RunEnded, [this] { events_.push_back("ended"); });
    QObject::connect(&engine, &TaskEngine::TaskEnded, [this] { events_.push_back("task"); });
    QObject::connect(&engine, &TaskEngine::StateChanged, [this](int state) { states_.push_back(state); });
  }

  TaskPtr Add(const QString& name, int state = TaskState::Ready) {
    TaskPtr task = NewDownload(QStringLiteral("http://media.example/") + name, dir_.filePath(name));
    engine_->Add(task);
    // The state is forced after Add, so a test can place a task in any state without running it.
    UpdateTask(task, [state](TzelTaskItem& record) { record.State = state; });
    return task;
  }

  // Whether StateChanged ever carried this state, at any point since the fixture was built.
  bool Seen(int state) const { return std::find(states_.begin(), states_.end(), state) != states_.end(); }
  int Count(const char* event) const { return static_cast<int>(std::count(events_.begin(), events_.end(), event)); }

  // The source column of every data row, top to bottom.
  QStringList Sources() const {
    QStringList sources;
    // Row 0 is the header and column 1 holds the source, so the loop starts at row 1.
    for (int row = 1; row < engine_->Grid().RowCount(); ++row) sources << engine_->Grid().Cell(1, row);
    return sources;
  }

  // Members are built in declaration order, so proxy_ sees a built site_ and engine_ is made from
  // home_. They are destroyed in reverse, so the engine, with any download in flight, goes before
  // the proxy and the fake site it talks to.
  FakeSite site_;
  ProxyThroughFakeSite proxy_{site_};
  TempHome home_;
  QTemporaryDir dir_;
  std::unique_ptr<TaskEngine> engine_ = std::make_unique<TaskEngine>(home_.file(QStringLiteral("LibAV")));
  std::vector<std::string> events_;
  std::vector<int> states_;
};

// Row 2 decides Busy. State 20 counts as active only when a conversion is still to come, so the
// same state gives opposite results in the last two cases. A sign-in (50) or a download (10) in
// progress also counts.
TEST_F(TaskEngineTest, CommandsThatRewriteTasksAreRefusedWhileOneIsActive) {
  struct Case {
    const char* name;
    std::vector<int> states;  // of rows 1..N
    TaskKinds kinds;          // of row 2, when there is one
    bool busy;
  };
  const Case cases[] = {
      {"all ready", {0, 0, 0}, tkDownload, false},
      {"finished, failed and stopped", {40, 301, 200}, tkDownload, false},
      {"one downloading", {0, 10, 0}, tkDownload, true},
      {"one signing in", {0, 50, 0}, tkUpload, true},
      {"downloaded with a conversion to come", {0, 20, 0}, tkDownload | tkConvert, true},
      {"downloaded, nothing to come", {0, 20, 0}, tkDownload, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous engine is closed before it is replaced, so each case starts from an empty list
    // in an engine with an empty home path.
    engine_->Close();
    engine_ = std::make_unique<TaskEngine>(QString());
    for (size_t i = 0; i < c.states.size(); ++i) {
      const TaskPtr task = Add(QStringLiteral("t%1.flv").arg(i + 1), c.states[i]);
      // Only row 2 gets the case's kinds. The other rows keep tkDownload from NewDownload.
      if (i == 1) UpdateTask(task, [&c](TzelTaskItem& record) { record.Kinds = c.kinds; });
    }
    EXPECT_EQ(engine_->Busy(), c.busy);
    EXPECT_EQ(engine_->CanEdit(1), !c.busy);
    EXPECT_EQ(engine_->CanDelete(1, 2), !c.busy);
    EXPECT_EQ(engine_->CanClear(), !c.busy);
    EXPECT_EQ(engine_->CanReset(1), !c.busy);
    EXPECT_EQ(engine_->CanStart(), !c.busy);
    // Moving never frees or rewrites a task.
    EXPECT_TRUE(engine_->CanMoveUp(2, 3));
    EXPECT_TRUE(engine_->CanMoveDown(1, 2));
    // When idle, Reset(1) succeeds, Delete(3, 3) drops the third task (count 3 to 2) and Clear
    // empties the list (count 0). When busy, each call is refused and all three tasks stay.
    EXPECT_EQ(engine_->Reset(1), !c.busy);
    EXPECT_EQ(engine_->Delete(3, 3), !c.busy);
    EXPECT_EQ(engine_->Count(), c.busy ? 3 : 2);
    EXPECT_EQ(engine_->Edit(1, [](TzelTaskItem&) { return true; }), !c.busy);
    EXPECT_EQ(engine_->Clear(), !c.busy);
    EXPECT_EQ(engine_->Count(), c.busy ? 3 : 0);
  }
}

// Rows 1 to 3 hold tasks, row 4 lies past the list and row 0 is the header. A move must keep both
// ends of the selection inside rows 1 to 3.
TEST_F(TaskEngineTest, RowConditionsOfTheCommands) {
  Add(QStringLiteral("a.flv"));
  Add(QStringLiteral("b.flv"));
  Add(QStringLiteral("c.flv"));
  struct Case {
    const char* name;
    std::function<bool()> can;
    bool expected;
  };
  TaskEngine& e = *engine_;
  const Case cases[] = {
      {"edit a row with a task", [&] { return e.CanEdit(3); }, true},
      {"edit a row without one", [&] { return e.CanEdit(4); }, false},
      {"reset row 0", [&] { return e.CanReset(0); }, false},
      {"delete a selection", [&] { return e.CanDelete(2, 3); }, true},
      {"delete below the list", [&] { return e.CanDelete(4, 4); }, false},
      {"delete an upside-down selection", [&] { return e.CanDelete(3, 2); }, false},
      {"up from row 1", [&] { return e.CanMoveUp(1, 2); }, false},
      {"up from row 2", [&] { return e.CanMoveUp(2, 3); }, true},
      {"down to beyond the last row", [&] { return e.CanMoveDown(2, 3); }, false},
      {"down from the first row", [&] { return e.CanMoveDown(1, 1); }, true},
      {"skip without a runner", [&] { return e.CanSkip(); }, false},
      {"stop without a runner", [&] { return e.CanStop(); }, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.can(), c.expected) << c.name;

  // With no task there is nothing to clear, start or move. CanMoveDown(1, 1) fails because no row
  // 2 exists.
  const TaskEngine empty{QString()};
  EXPECT_FALSE(empty.CanClear());
  EXPECT_FALSE(empty.CanStart());
  EXPECT_FALSE(empty.CanMoveDown(1, 1));
}

TEST_F(TaskEngineTest, MovesCarryASelectionAndDeleteGoesFromTheBottomUp) {
  for (const char* name : {"a", "b", "c", "d"}) Add(QString::fromLatin1(name));
  const QString base = QStringLiteral("http://media.example/");
  // Rows 3 and 4 (c, d) move above b, giving a, c, d, b. MoveDown(1, 2) then moves a and c below
  // d, giving d, a, c, b. Delete(2, 3) removes a and c.
  EXPECT_TRUE(engine_->MoveUp(3, 4));
  EXPECT_EQ(Sources(), QStringList({base + "a", base + "c", base + "d", base + "b"}));
  EXPECT_TRUE(engine_->MoveDown(1, 2));
  EXPECT_EQ(Sources(), QStringList({base + "d", base + "a", base + "c", base + "b"}));
  EXPECT_TRUE(engine_->Delete(2, 3));
  EXPECT_EQ(Sources(), QStringList({base + "d", base + "b"}));
  // rowCount() is the model's count, without the header, while RowCount() above includes it.
  EXPECT_EQ(engine_->Grid().rowCount(), 2);
}

TEST_F(TaskEngineTest, EditReplacesTheRecordInPlaceAndKeepsItsRow) {
  Add(QStringLiteral("a.flv"));
  const TaskPtr task = Add(QStringLiteral("b.flv"));
  // Edit hands the callback a copy. Returning false drops that copy and leaves the record as it
  // was.
  EXPECT_FALSE(engine_->Edit(2, [](TzelTaskItem& copy) {
    copy.Source = QStringLiteral("cancelled");
    return false;
  }));
  EXPECT_EQ(engine_->Grid().Cell(1, 2), QStringLiteral("http://media.example/b.flv"));
  EXPECT_TRUE(engine_->Edit(2, [](TzelTaskItem& copy) {
    copy.Source = QStringLiteral("http://media.example/edited.flv");
    copy.Row = 7;  // the row is the list's, not the dialog's
    return true;
  }));
  // The saved copy keeps the task's own row, even though the callback set Row to 7.
  EXPECT_EQ(SnapshotTask(task).Row, 2);
  EXPECT_EQ(engine_->Grid().Cell(1, 2), QStringLiteral("http://media.example/edited.flv"));
  // A task that started while its dialog was open is left alone.
  EXPECT_FALSE(engine_->Edit(2, [&task](TzelTaskItem& copy) {
    UpdateTask(task, [](TzelTaskItem& record) { record.State = TaskState::Downloading; });
    copy.Source = QStringLiteral("late");
    return true;
  }));
  EXPECT_EQ(SnapshotTask(task).Source, QStringLiteral("http://media.example/edited.flv"));
}

// The endless download keeps the first task in Downloading, while the clip task waits behind it.
TEST_F(TaskEngineTest, StartThenStopRefusesStartUntilTheRunHasEnded) {
  const TaskPtr running = Add(QStringLiteral("endless.flv"));
  const TaskPtr waiting = Add(QStringLiteral("clip.flv"));
  ASSERT_TRUE(engine_->Start());
  EXPECT_FALSE(engine_->Start());
  ASSERT_TRUE(WaitUntil([&] { return Seen(TaskState::Downloading); }));
  EXPECT_EQ(Count("begun"), 1);
  EXPECT_TRUE(engine_->Busy());
  EXPECT_EQ(engine_->CurrentTask(), running);
  EXPECT_FALSE(engine_->Delete(1, 1));
  // Moves stay allowed during a run because they neither free nor rewrite a task.
  EXPECT_TRUE(engine_->MoveDown(1, 1));  // the order of the rest may change
  EXPECT_TRUE(engine_->MoveUp(2, 2));

  ASSERT_TRUE(engine_->Stop());
  // Every task is in Break at once, so nothing is active, yet the stopped
  // runner still ends its step: Start must wait for the run-ended signal.
  EXPECT_FALSE(engine_->Busy());
  EXPECT_FALSE(engine_->Start());
  ASSERT_TRUE(WaitUntil([&] { return Count("ended") == 1; }));
  EXPECT_EQ(SnapshotTask(running).State, TaskState::Break);
  EXPECT_EQ(SnapshotTask(waiting).State, TaskState::Break);
  EXPECT_FALSE(engine_->Running());
  EXPECT_TRUE(engine_->CanStart());

  // A new run retries both and finishes the short one.
  site_.Serve(kMediaHost, "/endless.flv", FakeResponse::Page(QByteArray(100, 'x'), "video/x-flv"));
  ASSERT_TRUE(engine_->Start());
  ASSERT_TRUE(WaitUntil([&] { return Count("ended") == 2; }));
  EXPECT_EQ(SnapshotTask(running).State, TaskState::Downloaded);
  EXPECT_EQ(SnapshotTask(waiting).State, TaskState::Downloaded);
  // Three task ends in all: two in the second run and one from the first.
  EXPECT_EQ(Count("task"), 3);
}

TEST_F(TaskEngineTest, SkipBreaksOnlyTheCurrentTask) {
  const TaskPtr running = Add(QStringLiteral("endless.flv"));
  const TaskPtr next = Add(QStringLiteral("clip.flv"));
  ASSERT_TRUE(engine_->Start());
  ASSERT_TRUE(WaitUntil([&] { return Seen(TaskState::Downloading); }));
  // Skip breaks only the endless task, so the run goes on to the clip. Once the run has ended
  // there is no runner, and Skip is refused.
  ASSERT_TRUE(engine_->Skip());
  ASSERT_TRUE(WaitUntil([&] { return Count("ended") == 1; }));
  EXPECT_EQ(SnapshotTask(running).State, TaskState::Break);
  EXPECT_EQ(SnapshotTask(next).State, TaskState::Downloaded);
  EXPECT_FALSE(engine_->Skip());
}

TEST_F(TaskEngineTest, CloseDuringADownloadReturnsPromptlyAndReleasesEverything) {
  const TaskPtr running = Add(QStringLiteral("endless.flv"));
  ASSERT_TRUE(engine_->Start());
  ASSERT_TRUE(WaitUntil([&] { return Seen(TaskState::Downloading); }));
  QElapsedTimer clock;
  clock.start();
  engine_->Close();
  // Close must cut the endless download short rather than wait for a body that never ends.
  EXPECT_LT(clock.elapsed(), 2000);
  EXPECT_EQ(engine_->Count(), 0);
  EXPECT_EQ(SnapshotTask(running).Row, -1);
  EXPECT_FALSE(engine_->Running());
  // A closed engine refuses new tasks with -1.
  EXPECT_EQ(engine_->Add(NewDownload(QStringLiteral("x"), QStringLiteral("x"))), -1);
  const size_t events = events_.size();
  // Any signal still queued before Close would be delivered here, so an unchanged count means
  // nothing is emitted after Close.
  QCoreApplication::processEvents();
  EXPECT_EQ(events_.size(), events);  // nothing after Close
}

TEST_F(TaskEngineTest, DestroyingTheEngineDuringADownloadDoesNotHang) {
  Add(QStringLiteral("endless.flv"));
  ASSERT_TRUE(engine_->Start());
  ASSERT_TRUE(WaitUntil([&] { return Seen(TaskState::Downloading); }));
  QElapsedTimer clock;
  clock.start();
  // The engine is destroyed without Close while the endless download is still running. This must
  // also finish within 2 s.
  engine_.reset();
  EXPECT_LT(clock.elapsed(), 2000);
  // Events still queued for the destroyed engine are handled here and must not fail.
  QCoreApplication::processEvents();
}

TEST_F(TaskEngineTest, CloseFromAStateChangedSlotFinishesOnceTheSlotReturned) {
  Add(QStringLiteral("endless.flv"));
  // The slot has engine_ as its context and calls Close from inside StateChanged. The wait is on
  // Count() because closing completes once the slot returns.
  QObject::connect(engine_.get(), &TaskEngine::StateChanged, engine_.get(), [this](int state) {
    if (state == TaskState::Downloading) engine_->Close();
  });
  ASSERT_TRUE(engine_->Start());
  ASSERT_TRUE(WaitUntil([&] { return engine_->Count() == 0; }));
  EXPECT_TRUE(engine_->Closed());
  EXPECT_FALSE(engine_->Running());
  // A run closed this way never emits RunEnded.
  EXPECT_EQ(Count("ended"), 0);
}

TEST_F(TaskEngineTest, LogLinesFromAnyThreadArriveInOrderOnTheMainThread) {
  std::vector<QString> lines;
  int clears = 0;
  bool offThread = false;
  // This connection has no context object, so the lambda runs in the emitting thread. offThread
  // staying false shows that LogAppended is emitted only on the main thread.
  QObject::connect(engine_.get(), &TaskEngine::LogAppended, [&](const QStringList& appended) {
    offThread = offThread || QThread::currentThread() != QCoreApplication::instance()->thread();
    for (const QString& line : appended) lines.push_back(line);
  });
  QObject::connect(engine_.get(), &TaskEngine::LogCleared, [&] { ++clears; });
  engine_->Log().AppendLine(QStringLiteral("first"));
  std::thread worker([this] {
    for (int i = 0; i < 50; ++i) engine_->Log().AppendLine(QString::number(i));
  });
  worker.join();
  // A line holding a newline arrives as two lines: "two" and "lines".
  engine_->Log().AppendLine(QStringLiteral("two\nlines"));
  engine_->Log().Clear();
  // Clear is queued behind the appends, so once LogCleared arrives every earlier line has arrived
  // too. The 53 lines are first, 50 numbers, two and lines.
  ASSERT_TRUE(WaitUntil([&] { return clears == 1; }));
  ASSERT_EQ(lines.size(), 53u);
  EXPECT_EQ(lines.front(), QStringLiteral("first"));
  for (int i = 0; i < 50; ++i) EXPECT_EQ(lines[1 + i], QString::number(i));
  EXPECT_EQ(lines[51], QStringLiteral("two"));
  EXPECT_FALSE(offThread);

  engine_->Close();
  // After Close, appending emits nothing.
  engine_->Log().AppendLine(QStringLiteral("after close"));
  QCoreApplication::processEvents();
  EXPECT_EQ(lines.size(), 53u);
}

TEST_F(TaskEngineTest, TheGridGivesProgressStateTaskAndRateBeneathTheText) {
  const TaskPtr task = Add(QStringLiteral("endless.flv"));
  const TaskGridModel& grid = engine_->Grid();
  // Model row 0 is grid row 1, the only task. Column 5 holds progress, and the other roles are
  // read from the same cell.
  const QModelIndex cell = grid.index(0, 5);
  EXPECT_EQ(grid.data(cell, TaskGridModel::StateRole).toInt(), TaskState::Ready);
  // Progress is -1 while no percentage is known.
  EXPECT_EQ(grid.data(cell, TaskGridModel::ProgressRole).toInt(), -1);
  EXPECT_EQ(grid.data(cell, TaskGridModel::TaskRole).value<TaskPtr>(), task);
  ASSERT_TRUE(engine_->Start());
  ASSERT_TRUE(WaitUntil([&] {
    return grid.data(cell, TaskGridModel::StateRole).toInt() == TaskState::Downloading &&
           !grid.data(cell, TaskGridModel::SpeedRole).toString().isEmpty();
  }));
  EXPECT_TRUE(grid.data(cell, TaskGridModel::SpeedRole).toString().endsWith(QStringLiteral("/s")));
  // The endless body announces no length: no percentage and no time left.
  EXPECT_EQ(grid.data(cell, TaskGridModel::ProgressRole).toInt(), -1);
  EXPECT_TRUE(grid.data(cell, TaskGridModel::TimeLeftRole).toString().isEmpty());
  engine_->Stop();
  ASSERT_TRUE(WaitUntil([&] { return Count("ended") == 1; }));
  // Breaking the task clears its speed, together with its state.
  EXPECT_EQ(grid.data(cell, TaskGridModel::StateRole).toInt(), TaskState::Break);
  EXPECT_TRUE(grid.data(cell, TaskGridModel::SpeedRole).toString().isEmpty());
}

}  // namespace
}  // namespace tollimar::test
