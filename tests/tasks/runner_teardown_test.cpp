#include "runner_harness.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>

namespace tollimar::test {
namespace {

using namespace std::chrono_literals;

class RunnerTeardown : public RunnerTest {
 protected:
  RunnerTeardown() { site_.Serve(QStringLiteral("media.example"), "/endless.flv", FakeResponse::SlowEndless(10ms)); }

  // Starts a run of an endless download and returns once it is downloading;
  // the runner is then between hand-overs or waiting in one.
  void StartEndlessDownload(RunnerNotifications notifications = {}) {
    task_ = AddDownload(QStringLiteral("http://media.example/endless.flv"), QStringLiteral("endless.flv"));
    QEventLoop loop;
    notifications.StateChanged = [&](int state) {
      if (state == TaskState::Downloading) loop.quit();
    };
    runner_ = TRunAllTaskThread::Start(grid_, list_, library_folder_, notifications, MainThreadDispatcher(), log_);
    ASSERT_TRUE(runner_);
    QTimer::singleShot(10s, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_EQ(StateOf(task_), TaskState::Downloading);
  }

  TaskPtr task_;
};

// The user-interface thread destroys the runner while the runner's thread
// waits on it for a hand-over (nobody pumps the event loop any more): the
// destructor must not wait for a hand-over that can never happen.
TEST_F(RunnerTeardown, DestroyingARunningRunnerMidTransferEndsPromptlyAndBreaksTheTask) {
  ASSERT_NO_FATAL_FAILURE(StartEndlessDownload());
  const auto asked = std::chrono::steady_clock::now();
  runner_.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s);
  EXPECT_EQ(StateOf(task_), TaskState::Break);
  EXPECT_FALSE(RunInProgress(list_));
}

TEST_F(RunnerTeardown, NotificationsOfADestroyedRunnerNeverArrive) {
  int ended = 0;
  RunnerNotifications notifications;
  notifications.RunEnded = [&] { ++ended; };
  notifications.TaskEnded = [&] { ++ended; };
  ASSERT_NO_FATAL_FAILURE(StartEndlessDownload(notifications));
  runner_.reset();  // the runner's thread has ended: all it handed over is queued
  QCoreApplication::processEvents();
  EXPECT_EQ(ended, 0);
}

}  // namespace
}  // namespace tollimar::test
