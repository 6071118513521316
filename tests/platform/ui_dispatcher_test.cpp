/*
 * Tests MainThreadDispatcher, which hands work from any thread to the main thread. Post queues the
 * work. RunSync blocks the caller until the work has run, runs it at once when called on the main
 * thread, and returns false when the hand-over was dropped. A LifetimeToken of a destroyed
 * receiver drops pending work, and a stop token ends a RunSync that the main thread never serves.
 */
#include "platform/ui_dispatcher.h"
#include "support/event_loop_wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace tollimar {
namespace {

// Runs the main thread's event loop until `done` or ten seconds passed.
void RunLoopUntil(const std::atomic<bool>& done) {
  test::RunLoopUntil([&] { return done.load(); });
}

TEST(UiDispatcher, RunSyncRunsOnTheMainThreadWhileTheWorkerWaits) {
  QThread* main_thread = QCoreApplication::instance()->thread();
  std::atomic<bool> ran_on_main{false};
  std::atomic<bool> worker_saw_result{false};
  std::atomic<bool> done{false};
  std::thread worker([&] {
    bool value = false;
    const bool ran = MainThreadDispatcher().RunSync(LifetimeToken(), [&] {
      ran_on_main = QThread::currentThread() == main_thread;
      value = true;
    });
    worker_saw_result = ran && value;
    done = true;
  });
  // The worker stays inside RunSync until this loop runs its hand-over, so joining before the loop
  // would hang.
  RunLoopUntil(done);
  worker.join();
  EXPECT_TRUE(ran_on_main);
  EXPECT_TRUE(worker_saw_result);
}

TEST(UiDispatcher, RunSyncOnTheMainThreadRunsAtOnce) {
  bool ran = false;
  // On the main thread the work runs before RunSync returns, with no event loop needed.
  EXPECT_TRUE(MainThreadDispatcher().RunSync(LifetimeToken(), [&] { ran = true; }));
  EXPECT_TRUE(ran);
}

TEST(UiDispatcher, HandOversToAReceiverThatIsGoneAreDropped) {
  auto receiver = std::make_unique<QObject>();
  const LifetimeToken token = Lifetime::Of(receiver.get());
  std::atomic<bool> posted_ran{false};
  std::atomic<bool> sync_ran{false};
  std::atomic<bool> sync_result{true};
  std::atomic<bool> queued{false};
  std::atomic<bool> done{false};
  std::thread worker([&] {
    MainThreadDispatcher().Post(token, [&] { posted_ran = true; });
    queued = true;
    sync_result = MainThreadDispatcher().RunSync(token, [&] { sync_ran = true; });
    done = true;
  });
  while (!queued) std::this_thread::yield();
  receiver.reset();  // gone before the main thread gets to either hand-over
  RunLoopUntil(done);
  worker.join();
  EXPECT_FALSE(posted_ran);
  EXPECT_FALSE(sync_ran);
  // RunSync reports false when its work was dropped because the receiver is gone.
  EXPECT_FALSE(sync_result);
}

TEST(UiDispatcher, AStopEndsTheWaitOfAHandOverTheMainThreadNeverTakes) {
  std::stop_source stop;
  std::atomic<bool> ran{false};
  std::atomic<bool> result{true};
  // The main thread runs no event loop here: without the stop the worker
  // would wait forever.
  std::thread worker([&] { result = MainThreadDispatcher().RunSync(LifetimeToken(), [&] { ran = true; }, stop.get_token()); });
  const auto begun = std::chrono::steady_clock::now();
  // The stop comes right after the worker starts, whether or not it has queued its hand-over yet.
  stop.request_stop();
  worker.join();
  EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(1));
  EXPECT_FALSE(result);
  // The abandoned hand-over is never run later.
  std::atomic<bool> never{true};
  RunLoopUntil(never);  // drains the queue once
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace tollimar
