#include "platform/ui_dispatcher.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

namespace tollimar {
namespace {

// A RunSync caller's side of one hand-over. The worker waits on `changed`;
// the user-interface thread claims the hand-over before it runs the work, so
// a worker that gave up (abandoned) is never called back.
struct SyncHandOver {
  std::mutex lock;  // guards the three flags
  std::condition_variable changed;
  bool claimed = false;    // the user-interface thread has begun the work
  bool ran = false;        // ... and the receiver was alive, so it ran
  bool finished = false;   // the work ran, or was dropped
  bool abandoned = false;  // the worker stopped waiting before it was claimed
};

struct QueuedCall {
  LifetimeToken receiver;
  std::function<void()> work;
  std::shared_ptr<SyncHandOver> sync;  // set for RunSync
};

void Finish(SyncHandOver& sync) {
  std::lock_guard guard(sync.lock);
  sync.finished = true;
  sync.changed.notify_all();
}

void DrainMainThreadQueue();

// Wakes the user-interface thread. The wake is a queued call by name, so Qt
// makes, delivers and frees it entirely inside itself and no state of ours
// travels with it: the queue's own lock is all that orders a worker and the
// user-interface thread, which a race detector sees.
class DrainWaker final : public QObject {
  Q_OBJECT
 public:
  Q_INVOKABLE void Drain() { DrainMainThreadQueue(); }
};

// Hand-overs wait in one queue of our own, guarded by a std::mutex, so the
// order between a worker and the user-interface thread is visible to race
// detectors; Qt's event loop only wakes the user-interface thread to drain it.
class MainThreadUiDispatcher final : public UiDispatcher {
 public:
  bool RunSync(const LifetimeToken& receiver, const std::function<void()>& work,
               std::stop_token stop) override {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
      if (!receiver.Alive() || IsShutDown()) return false;
      work();
      return true;
    }
    auto sync = std::make_shared<SyncHandOver>();
    if (!Enqueue(app, QueuedCall{receiver, [&work] { work(); }, sync})) return false;
    return AwaitHandOver(*sync, stop);
  }

  void Post(const LifetimeToken& receiver, std::function<void()> work) override {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
      if (receiver.Alive() && !IsShutDown()) work();
      return;
    }
    Enqueue(app, QueuedCall{receiver, std::move(work), nullptr});
  }

  void Shutdown() override {
    std::deque<QueuedCall> dropped;
    {
      std::lock_guard guard(queue_lock_);
      shut_down_ = true;
      dropped.swap(queue_);
    }
    for (QueuedCall& call : dropped) {
      if (call.sync) Finish(*call.sync);
    }
  }

 private:
  bool IsShutDown() {
    std::lock_guard guard(queue_lock_);
    return shut_down_;
  }

  // False when the dispatcher has shut down (nothing was queued).
  bool Enqueue(QCoreApplication* app, QueuedCall call) {
    QObject* wake = nullptr;
    {
      std::lock_guard guard(queue_lock_);
      if (shut_down_) return false;
      WatchApplication(app);
      queue_.push_back(std::move(call));
      if (!wake_pending_) wake = waker_.get();
      wake_pending_ = true;
    }
    if (wake) QMetaObject::invokeMethod(wake, "Drain", Qt::QueuedConnection);
    return true;
  }

  // Called on the application's own thread as it is made, so the waker is
  // made there too.
 public:
  void AttachToApplication(QCoreApplication* app) {
    std::lock_guard guard(queue_lock_);
    WatchApplication(app);
  }

 private:
  // Shuts down once the application's loop is about to quit, and makes the
  // waker that lives on its thread (normally at the application's start, see
  // AttachToApplication; a worker makes it only for an application that
  // started before this code was loaded). The waker has no parent: giving it
  // one from a worker would touch the application's children on two threads.
  // Under queue_lock_.
  void WatchApplication(QCoreApplication* app) {
    if (watched_app_ == app) return;
    watched_app_ = app;
    waker_ = std::make_unique<DrainWaker>();
    waker_->moveToThread(app->thread());
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, [this] { Shutdown(); },
                     Qt::DirectConnection);
  }

  // User-interface thread: runs every queued hand-over whose receiver lives
  // (called by the waker).
 public:
  void Drain() {
    for (;;) {
      QueuedCall call;
      {
        std::lock_guard guard(queue_lock_);
        if (queue_.empty()) {
          wake_pending_ = false;
          return;
        }
        call = std::move(queue_.front());
        queue_.pop_front();
      }
      Run(call);
    }
  }


 private:
  static void Run(QueuedCall& call) {
    if (!call.sync) {
      if (call.receiver.Alive()) call.work();
      return;
    }
    {
      std::lock_guard guard(call.sync->lock);
      if (call.sync->abandoned) return;
      call.sync->claimed = true;
    }
    const bool alive = call.receiver.Alive();
    if (alive) call.work();
    std::lock_guard guard(call.sync->lock);
    call.sync->ran = alive;
    call.sync->finished = true;
    call.sync->changed.notify_all();
  }

  // Worker: waits until the work ran or was dropped, or until a stop is
  // requested before the user-interface thread claimed it. True when it ran.
  static bool AwaitHandOver(SyncHandOver& sync, std::stop_token stop) {
    // Declared before the lock: it may run at once, and it must be gone
    // only after the lock was released.
    std::stop_callback wake(stop, [&sync] {
      std::lock_guard inner(sync.lock);
      sync.changed.notify_all();
    });
    std::unique_lock guard(sync.lock);
    sync.changed.wait(guard, [&] { return sync.finished || (!sync.claimed && stop.stop_requested()); });
    if (sync.finished) return sync.ran;
    sync.abandoned = true;
    return false;
  }

  std::mutex queue_lock_;  // guards queue_, wake_pending_, shut_down_, watched_app_, waker_
  std::deque<QueuedCall> queue_;
  bool wake_pending_ = false;
  bool shut_down_ = false;
  QCoreApplication* watched_app_ = nullptr;
  std::unique_ptr<DrainWaker> waker_;  // lives on watched_app_'s thread
};

}  // namespace

namespace {

MainThreadUiDispatcher& TheMainThreadDispatcher() {
  static MainThreadUiDispatcher dispatcher;
  return dispatcher;
}

void DrainMainThreadQueue() { TheMainThreadDispatcher().Drain(); }

void AttachDispatcherToApplication() { TheMainThreadDispatcher().AttachToApplication(QCoreApplication::instance()); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(AttachDispatcherToApplication)

UiDispatcher& MainThreadDispatcher() { return TheMainThreadDispatcher(); }

}  // namespace tollimar

#include "ui_dispatcher.moc"
