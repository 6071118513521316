#pragma once

#include <chrono>
#include <functional>
#include <mutex>

namespace tollimar {

// Coalesces the progress redraws of the task a runner works on: at most one
// per interval (50 ms, so 20 per second). A progress value that was not
// drawn stays pending until the next admitted redraw or a Flush, so the last
// value of a step is always drawn. Safe to use from the runner's thread and a
// converter's thread at once; one lock guards it.
class RedrawThrottle {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;

  explicit RedrawThrottle(std::chrono::milliseconds interval = std::chrono::milliseconds(50),
                          Now now = &Clock::now);

  // A progress value changed: true when it is to be drawn now.
  bool Admit();
  // True (once) when a progress value is waiting to be drawn.
  bool TakePending();
  // A redraw happened anyway (a state change, a whole-grid redraw): nothing
  // is pending any more and the interval starts again.
  void Drawn();

 private:
  const std::chrono::milliseconds interval_;
  const Now now_;
  std::mutex lock_;  // guards the members below
  bool drawn_before_ = false;
  Clock::time_point last_drawn_{};
  bool pending_ = false;
};

}  // namespace tollimar
