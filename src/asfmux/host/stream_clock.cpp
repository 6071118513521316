/*
 * Paces several streaming threads against each other: each stream records the time it has reached
 * under one mutex, and a stream may go ahead only while its next time stays within the window of
 * every other unfinished stream.
 */
#include "host/stream_clock.h"

#include <chrono>

namespace tollimar::mux::host {

StreamClock::StreamClock(int streams, REFERENCE_TIME window)
    : positions_(static_cast<size_t>(streams), 0), finished_(static_cast<size_t>(streams), false), window_(window) {}

bool StreamClock::MayDeliver(int index, REFERENCE_TIME time) const {
  for (size_t other = 0; other < positions_.size(); ++other)
    if (static_cast<int>(other) != index && !finished_[other] && time > positions_[other] + window_) return false;
  return true;
}

void StreamClock::WaitTurn(int index, REFERENCE_TIME time) {
  std::unique_lock<std::mutex> lock(lock_);
  // The slowest stream never waits, so some stream always moves on.
  while (!moved_.wait_for(lock, std::chrono::seconds(1), [&] { return MayDeliver(index, time); })) {
  }
  // The new position is recorded only after the wait, then every waiter is woken to re-check.
  positions_[static_cast<size_t>(index)] = time;
  lock.unlock();
  moved_.notify_all();
}

// A finished stream stops holding the others back.
void StreamClock::Finished(int index) {
  {
    std::lock_guard<std::mutex> lock(lock_);
    finished_[static_cast<size_t>(index)] = true;
  }
  moved_.notify_all();
}

}  // namespace tollimar::mux::host
