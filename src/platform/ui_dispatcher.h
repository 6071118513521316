#pragma once

#include "platform/lifetime.h"

#include <functional>
#include <stop_token>

namespace tollimar {

// How worker threads reach the user-interface thread. Every hand-over names
// the receiver's lifetime; a hand-over whose receiver is gone by the time the
// user-interface thread gets to it is dropped. The runner, the jobs and the
// workers hand their results through one of these, so the windowed program
// and tollimar-cli drive the same engine.
//
// After Shutdown() nothing is handed over any more: queued hand-overs are
// dropped, and a worker waiting in RunSync returns at once, so no worker
// waits forever for a user-interface thread that has stopped.
class UiDispatcher {
 public:
  virtual ~UiDispatcher() = default;

  // Runs `work` on the user-interface thread and returns after it ran; the
  // calling worker waits meanwhile. Called on the user-interface thread
  // itself, it runs `work` at once. Returns false, without running `work`,
  // when the receiver is gone, the dispatcher has shut down, or `stop` was
  // requested before the user-interface thread began the work (so an owner
  // that stops a worker and then joins it never deadlocks).
  virtual bool RunSync(const LifetimeToken& receiver, const std::function<void()>& work,
                       std::stop_token stop = {}) = 0;

  // Queues `work` for the user-interface thread and returns at once.
  virtual void Post(const LifetimeToken& receiver, std::function<void()> work) = 0;

  // Drops every queued hand-over and every later one.
  virtual void Shutdown() = 0;
};

// The dispatcher of the QCoreApplication's thread (the main thread). Needs a
// QCoreApplication whose event loop runs for hand-overs to happen; without an
// application object, hand-overs run at once on the calling thread. It shuts
// down when the application's event loop is about to quit.
UiDispatcher& MainThreadDispatcher();

}  // namespace tollimar
