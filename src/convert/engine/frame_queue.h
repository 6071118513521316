#pragma once

#include "convert/engine/ffmpeg_handles.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

namespace tollimar::engine {

// What the reader hands a stream's worker: a decoded frame, or the end of
// the stream's input at `end_pts` (stream time base; AV_NOPTS_VALUE when
// unknown).
struct StreamItem {
  FramePtr frame;
  bool end = false;
  int64_t end_pts = AV_NOPTS_VALUE;
};

// A short queue between the reader and one stream's worker, so a stage
// never runs more than a few frames ahead of the next and memory stays
// bounded. One lock guards everything; Abort() wakes both sides for good.
class FrameQueue {
 public:
  explicit FrameQueue(size_t capacity) : capacity_(capacity) {}

  enum class PushResult { Pushed, Full, Aborted };
  // Waits up to `wait` for room.
  PushResult Push(StreamItem& item, std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, wait, [this] { return aborted_ || items_.size() < capacity_; })) {
      return PushResult::Full;
    }
    if (aborted_) return PushResult::Aborted;
    items_.push_back(std::move(item));
    changed_.notify_all();
    return PushResult::Pushed;
  }

  // Waits for an item; false once aborted.
  bool Pop(StreamItem* item) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return aborted_ || !items_.empty(); });
    if (aborted_) return false;
    *item = std::move(items_.front());
    items_.pop_front();
    changed_.notify_all();
    return true;
  }

  void Abort() {
    std::lock_guard lock(mutex_);
    aborted_ = true;
    items_.clear();
    changed_.notify_all();
  }

 private:
  const size_t capacity_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<StreamItem> items_;
  bool aborted_ = false;
};

}  // namespace tollimar::engine
