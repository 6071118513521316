/*
 * Runs one DuplicateScan at a time on a worker thread and hands its groups back. Start claims the
 * scanner by clearing done_ under lock_; the worker stores groups_, calls `finished`, then sets
 * done_ again and wakes Wait. Stop only sets the atomics, and the scan reads stop_ through the
 * pointer it is given.
 */
#include "cleaning/duplicate_scanner.h"

namespace tollimar::cleaning {

DuplicateScanner::~DuplicateScanner() {
  Stop();
  Join();
}

void DuplicateScanner::Join() {
  if (worker_.joinable()) worker_.join();
}

bool DuplicateScanner::Start(std::vector<ScanRoot> roots, ScanOptions options,
                             ProgressFn progress, FinishedFn finished,
                             std::chrono::milliseconds progress_interval) {
  {
    std::lock_guard<std::mutex> lock(lock_);
    // done_ is true before the first scan and after each worker's last step, so a Start during a
    // run fails here.
    if (!done_) return false;
    done_ = false;
    groups_ = ScanGroups{};
  }
  // The previous worker may still be inside notify_all after setting done_, and assigning to a
  // joinable std::thread terminates the program, so it is joined first.
  Join();
  stop_ = false;
  state_ = static_cast<int>(ScanState::kScanning);
  worker_ = std::thread([this, roots = std::move(roots), options, progress = std::move(progress),
                         finished = std::move(finished), progress_interval] {
    DuplicateScan scan(options, &stop_);
    if (progress) scan.SetProgress(progress, progress_interval);
    scan.Run(roots);
    int scanning = static_cast<int>(ScanState::kScanning);
    state_.compare_exchange_strong(scanning, static_cast<int>(ScanState::kFinished));
    {
      std::lock_guard<std::mutex> lock(lock_);
      groups_ = scan.TakeGroups();
    }
    if (finished) finished();
    {
      std::lock_guard<std::mutex> lock(lock_);
      done_ = true;
    }
    done_changed_.notify_all();
  });
  return true;
}

void DuplicateScanner::Stop() {
  int scanning = static_cast<int>(ScanState::kScanning);
  state_.compare_exchange_strong(scanning, static_cast<int>(ScanState::kStopRequested));
  stop_ = true;
}

bool DuplicateScanner::Wait(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(lock_);
  return done_changed_.wait_for(lock, timeout, [this] { return done_; });
}

ScanGroups DuplicateScanner::TakeGroups() {
  std::lock_guard<std::mutex> lock(lock_);
  return std::move(groups_);
}

}  // namespace tollimar::cleaning
