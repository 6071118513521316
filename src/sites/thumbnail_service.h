#pragma once

#include "platform/lifetime.h"
#include "platform/ui_dispatcher.h"

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

namespace tollimar {

// One fetched picture as it reaches its window: the bytes (empty when the
// fetch failed, so the row keeps its placeholder) and the caller's values.
struct ThumbnailFetched {
  QByteArray data;
  int row = 0;
  int tag = 0;
  int column = 0;
  int generation = 0;
};
using ThumbnailDelivery = std::function<void(const ThumbnailFetched&)>;

class ThumbnailRequests;

// Fetches the pictures of the video lists (search window, pop-up, account
// manager) with a few worker threads, whatever the number of rows: fetches
// wait in one queue and at most Parallel() run at a time. A fetch gives up
// after PageReadTimeout() without a byte. Each window asks through its own
// ThumbnailRequests, which cancels by owner and by generation; a cancelled
// fetch ends at once (a running one has its connection closed) and is never
// delivered. Deliveries run on the user-interface thread.
//
// Threads: the service and the ThumbnailRequests belong to the user-interface
// thread; the queue and the list of running fetches are guarded by mutex_.
class ThumbnailService {
 public:
  static constexpr int kDefaultParallel = 4;

  explicit ThumbnailService(UiDispatcher& ui = MainThreadDispatcher(), int parallel = kDefaultParallel);
  // Cancels every fetch and waits for the workers (at most a second).
  ~ThumbnailService();
  ThumbnailService(const ThumbnailService&) = delete;
  ThumbnailService& operator=(const ThumbnailService&) = delete;

  int Parallel() const { return static_cast<int>(workers_.size()); }
  // Fetches queued or running.
  int Pending() const;

  // The picture a row shows until its own arrives: "VideoImg.jpg" in
  // `programFolder` (with its trailing "/"); empty when it is missing or
  // cannot be read, and the rows then show none.
  static QByteArray ReadPlaceholder(const QString& programFolder);

 private:
  friend class ThumbnailRequests;
  struct Fetch;
  using FetchPtr = std::shared_ptr<Fetch>;

  void Enqueue(FetchPtr fetch);
  // Cancels the fetches of `owner`; with `keep`, those of other generations.
  void Cancel(const ThumbnailRequests* owner, std::optional<int> keep);
  void Work(std::stop_token quit);
  FetchPtr Take(std::stop_token quit);
  void Finish(const FetchPtr& fetch, QByteArray data);

  UiDispatcher& ui_;
  mutable std::mutex mutex_;
  std::condition_variable_any queued_;
  std::deque<FetchPtr> queue_;    // under mutex_
  std::vector<FetchPtr> running_;  // under mutex_
  std::vector<std::jthread> workers_;  // last: they stop and join first
};

// The thumbnail fetches of one window. Destroying it cancels them all, and
// nothing is delivered afterwards. User-interface thread only.
class ThumbnailRequests {
 public:
  // Deliveries are also dropped once `receiver` (the window) is gone.
  explicit ThumbnailRequests(ThumbnailService& service, LifetimeToken receiver = {});
  ~ThumbnailRequests();
  ThumbnailRequests(const ThumbnailRequests&) = delete;
  ThumbnailRequests& operator=(const ThumbnailRequests&) = delete;

  // Queues a fetch of `address`; `deliver` gets what arrived, with the row,
  // tag, column and generation given here.
  void Fetch(const QString& address, int row, int tag, int column, int generation, ThumbnailDelivery deliver);
  // Cancels every fetch of this window.
  void Cancel();
  // Cancels every fetch of this window of another generation (a new search
  // began).
  void KeepOnly(int generation);

 private:
  ThumbnailService& service_;
  Lifetime lifetime_;
  LifetimeToken receiver_;
};

}  // namespace tollimar
