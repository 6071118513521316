#pragma once

#include "platform/lifetime.h"
#include "platform/ui_dispatcher.h"

#include <QStringList>

#include <functional>

namespace tollimar {

class RunLog;

// Carries the run log to a window on the user-interface thread. The log calls
// its observers on whatever thread appends; the feed hands each change over
// through the dispatcher, to a receiver that may be gone by then (the
// hand-over is dropped).
//
// What the receiver sees is exactly the log: on creation the lines the log
// holds, then every change in order. Should another thread change the log
// while the feed is being created, the first change arrives as the whole log
// (`replace`), so no line is lost or shown twice.
class RunLogFeed {
 public:
  struct Receiver {
    std::function<void(const QStringList& lines)> replace;  // show exactly these lines
    std::function<void(const QStringList& lines)> append;
    std::function<void()> clear;
  };

  // User-interface thread. `receiver.replace` runs at once with the log's
  // current lines.
  RunLogFeed(RunLog& log, UiDispatcher& ui, LifetimeToken alive, Receiver receiver);
  ~RunLogFeed();  // after it returns, no observer call is in progress
  RunLogFeed(const RunLogFeed&) = delete;
  RunLogFeed& operator=(const RunLogFeed&) = delete;

 private:
  RunLog& log_;
  int observer_id_ = 0;
};

}  // namespace tollimar
