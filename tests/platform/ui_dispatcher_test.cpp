#include "platform/ui_dispatcher.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tollimar {
namespace {

TEST(UiDispatcher, RunSyncRunsOnTheMainThreadWhileTheWorkerWaits) {
  QThread* main_thread = QCoreApplication::instance()->thread();
  std::atomic<bool> ran_on_main{false};
  std::atomic<bool> worker_saw_result{false};
  QEventLoop loop;
  std::thread worker([&] {
    bool value = false;
    MainThreadDispatcher().RunSync([&] {
      ran_on_main = QThread::currentThread() == main_thread;
      value = true;
    });
    worker_saw_result = value;
    MainThreadDispatcher().Post([&loop] { loop.quit(); });
  });
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  loop.exec();
  worker.join();
  EXPECT_TRUE(ran_on_main);
  EXPECT_TRUE(worker_saw_result);
}

TEST(UiDispatcher, RunSyncOnTheMainThreadRunsAtOnce) {
  bool ran = false;
  MainThreadDispatcher().RunSync([&] { ran = true; });
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace tollimar
