/*
 * Tests StartJob, which runs work on another thread with a JobScope for progress and cancellation
 * and delivers progress and result through MainThreadDispatcher on the owner's thread. The tests
 * pump the main event loop with RunLoopUntil to receive those deliveries. They check the delivery
 * order, prompt cancellation, silence once the owner or the handle is gone, and that destroying
 * the handle cancels and joins the work.
 */
#include "platform/job.h"
#include "support/event_loop_wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tollimar {
namespace {

using namespace std::chrono_literals;

using test::RunLoopUntil;

// Work that counts until it is cancelled, reporting each step.
int CountUntilCancelled(JobScope& scope) {
  int steps = 0;
  while (!scope.Cancelled()) {
    scope.Progress({++steps, 0, {}});
    std::mutex lock;
    std::condition_variable_any wake;
    std::unique_lock guard(lock);
    // The predicate is never true, so the wait ends after 5 ms or as soon as the stop token fires;
    // a cancel therefore wakes the loop without sleeping out the interval.
    wake.wait_for(guard, scope.Stop(), 5ms, [] { return false; });
  }
  return steps;
}

TEST(Job, ProgressThenResultArriveOnTheMainThreadInOrder) {
  QObject owner;
  std::vector<qint64> seen;
  bool main_thread = true;
  std::atomic<bool> finished{false};
  auto job = StartJob<int>(
      MainThreadDispatcher(), Lifetime::Of(&owner),
      [](JobScope& scope) {
        for (int i = 1; i <= 3; ++i) scope.Progress({i, 3, {}});
        return 42;
      },
      [&](int result) {
        // Both callbacks fold their thread check into one flag, so a single delivery off the
        // owner's thread fails the test.
        main_thread = main_thread && QThread::currentThread() == owner.thread();
        seen.push_back(result);
        finished = true;
      },
      [&](const JobProgress& progress) {
        main_thread = main_thread && QThread::currentThread() == owner.thread();
        seen.push_back(progress.done);
      });
  RunLoopUntil([&] { return finished.load(); });
  // Three progress values come before the result, in the order they were reported.
  EXPECT_EQ(seen, (std::vector<qint64>{1, 2, 3, 42}));
  EXPECT_TRUE(main_thread);
}

TEST(Job, CancelEndsTheWorkWithinOneSecondAndStillDeliversItsResult) {
  QObject owner;
  std::atomic<int> result{-1};
  std::atomic<bool> progressed{false};
  auto job = StartJob<int>(MainThreadDispatcher(), Lifetime::Of(&owner), CountUntilCancelled,
                           [&](int steps) { result = steps; }, [&](const JobProgress&) { progressed = true; });
  // Waiting for a first progress makes Cancel hit the work while it loops rather than before it
  // starts.
  RunLoopUntil([&] { return progressed.load(); });
  const auto asked = std::chrono::steady_clock::now();
  job->Cancel();
  RunLoopUntil([&] { return result.load() >= 0; });
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s);
  EXPECT_GE(result.load(), 0);
}

TEST(Job, NothingArrivesAfterTheOwnerOrTheHandleIsGone) {
  struct Case {
    const char* name;
    bool drop_owner;  // else the handle
  };
  for (const Case& c : {Case{"owner gone", true}, Case{"handle gone", false}}) {
    SCOPED_TRACE(c.name);
    auto owner = std::make_unique<QObject>();
    std::atomic<bool> delivered{false};
    std::atomic<bool> reported{false};
    auto job = StartJob<int>(MainThreadDispatcher(), Lifetime::Of(owner.get()),
                             [&](JobScope& scope) {
                               scope.Progress({1, 1, {}});
                               reported = true;
                               return 1;
                             },
                             [&](int) { delivered = true; }, [&](const JobProgress&) { delivered = true; });
    while (!reported) std::this_thread::yield();
    // The work has already reported progress, so a delivery is in flight; dropping the owner or
    // the handle must discard it along with the later result.
    if (c.drop_owner) owner.reset();
    else job.reset();
    // Two passes of the event loop give any queued delivery a chance to run before the check.
    RunLoopUntil([] { return true; });
    RunLoopUntil([] { return true; });
    EXPECT_FALSE(delivered);
  }
}

TEST(Job, DestroyingARunningJobCancelsAndJoinsIt) {
  std::atomic<bool> ended{false};
  auto job = StartJob<int>(MainThreadDispatcher(), LifetimeToken(),
                           [&](JobScope& scope) {
                             const int steps = CountUntilCancelled(scope);
                             ended = true;
                             return steps;
                           },
                           {});
  const auto asked = std::chrono::steady_clock::now();
  // Reset returns only once the work has stopped, so ended is already true here without running
  // any event loop.
  job.reset();
  EXPECT_TRUE(ended);
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s);
}

}  // namespace
}  // namespace tollimar
