/*
 * Decides, under one lock, whether a progress redraw may happen now. Admit lets one through per
 * interval and marks the rest pending; TakePending hands that mark out once; Drawn restarts the
 * interval after any other redraw.
 */
#include "tasks/redraw_throttle.h"

namespace tollimar {

RedrawThrottle::RedrawThrottle(std::chrono::milliseconds interval, Now now)
    : interval_(interval), now_(std::move(now)) {}

bool RedrawThrottle::Admit() {
  const Clock::time_point now = now_();
  std::lock_guard<std::mutex> guard(lock_);
  // The very first call is admitted whatever the clock says.
  if (drawn_before_ && now - last_drawn_ < interval_) {
    pending_ = true;
    return false;
  }
  drawn_before_ = true;
  last_drawn_ = now;
  pending_ = false;
  return true;
}

bool RedrawThrottle::TakePending() {
  std::lock_guard<std::mutex> guard(lock_);
  const bool pending = pending_;
  pending_ = false;
  return pending;
}

void RedrawThrottle::Drawn() {
  const Clock::time_point now = now_();
  std::lock_guard<std::mutex> guard(lock_);
  drawn_before_ = true;
  last_drawn_ = now;
  pending_ = false;
}

}  // namespace tollimar
