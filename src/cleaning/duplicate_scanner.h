#pragma once

#include "cleaning/duplicate_scan.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tollimar::cleaning {

// The cleaner's scan state.
enum class ScanState : int { kIdle = 0, kScanning = 1, kStopRequested = 2, kFinished = 3 };

// Runs a DuplicateScan on a worker thread of its own, so the window that
// started it stays alive. Progress and the end are told through callbacks
// on the worker thread; a window hands them to its own thread.
class DuplicateScanner {
 public:
  using ProgressFn = DuplicateScan::ProgressFn;
  using FinishedFn = std::function<void()>;

  DuplicateScanner() = default;
  ~DuplicateScanner();  // stops a running scan and waits for it
  DuplicateScanner(const DuplicateScanner&) = delete;
  DuplicateScanner& operator=(const DuplicateScanner&) = delete;

  // Starts a scan; false when one is still running. `finished` runs last on
  // the worker, once the state has become kFinished (or stayed
  // kStopRequested) and the groups are ready; it must not destroy the
  // scanner.
  bool Start(std::vector<ScanRoot> roots, ScanOptions options, ProgressFn progress,
             FinishedFn finished,
             std::chrono::milliseconds progress_interval = std::chrono::milliseconds(10));

  // Scanning becomes stop requested; the scan ends at its next test and keeps
  // the groups found so far.
  void Stop();

  // Waits until the worker has ended, `finished` included; false on timeout.
  bool Wait(std::chrono::milliseconds timeout);

  ScanState state() const { return static_cast<ScanState>(state_.load()); }

  // The groups of the ended scan (empty while one runs, and once taken).
  ScanGroups TakeGroups();

 private:
  void Join();

  std::atomic<int> state_{static_cast<int>(ScanState::kIdle)};
  std::atomic<bool> stop_{false};
  std::thread worker_;

  // Guards done_ and groups_; the worker writes each once at its end.
  std::mutex lock_;
  std::condition_variable done_changed_;
  bool done_ = true;
  ScanGroups groups_;
};

}  // namespace tollimar::cleaning
