#pragma once

#include <functional>

namespace tollimar {

// How worker threads reach the user-interface thread. The runner, the search
// workers and the file-fetch workers hand their notifications through one of
// these, so the windowed program and tollimar-cli drive the same engine.
class UiDispatcher {
 public:
  virtual ~UiDispatcher() = default;

  // Runs `work` on the user-interface thread and returns after it ran; the
  // calling worker waits meanwhile. Called on the user-interface thread
  // itself, it runs `work` at once. The user-interface thread must not wait
  // on the worker while the worker waits here.
  virtual void RunSync(const std::function<void()>& work) = 0;

  // Queues `work` for the user-interface thread and returns at once.
  virtual void Post(std::function<void()> work) = 0;
};

// The dispatcher of the QCoreApplication's thread (the main thread), built on
// Qt's queued and blocking-queued calls. Needs a QCoreApplication; its event
// loop must run for the hand-overs to happen.
UiDispatcher& MainThreadDispatcher();

}  // namespace tollimar
