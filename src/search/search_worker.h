#pragma once

// The background workers of the search windows: each fetches result pages
// with its own HTTP client on its own thread and hands every accepted page to
// the window on the user-interface thread, waiting while the window takes it.
// They follow the job rules of platform/job.h: a std::stop_token of their own
// reaches their transfers, Cancel() ends one worker within a second without
// touching any other transfer, and hand-overs go to the owner's lifetime.

#include "account/video_records.h"
#include "platform/lifetime.h"
#include "platform/ui_dispatcher.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>

namespace tollimar {
class HttpClient;
}

namespace tollimar::search {

class SearchWorker;

// The three hand-overs of a worker, each run on the user-interface thread
// while the worker waits: Started first, then PageDelivered once per accepted
// page (the items, the generation the worker was started with, and the page
// number counted from 1 for its address), then Ended last, also after a stop,
// a cancel or a failed fetch. None of them runs once the owner's lifetime
// (given to Start) has ended. The items belong to the worker: copy what is
// needed.
struct SearchCallbacks {
  std::function<void(SearchWorker& worker)> Started;
  std::function<void(const RWebVideoItemList& items, int generation, int page)> PageDelivered;
  std::function<void(SearchWorker& worker)> Ended;
};

// A running worker. It keeps itself alive until its Ended hand-over is done,
// so a window may drop its reference at any time (after Stop) and forget it.
class SearchWorker : public std::enable_shared_from_this<SearchWorker> {
 public:
  virtual ~SearchWorker();
  SearchWorker(const SearchWorker&) = delete;
  SearchWorker& operator=(const SearchWorker&) = delete;

  // The window's stop: a fetch under way finishes, nothing more is delivered
  // and the worker ends. The flag only ever goes from off to on.
  void Stop();
  // Stop, and end a fetch under way at once through the worker's stop token
  // (closing a window, leaving the program, an interrupted command line).
  // Other transfers are not touched. Returns at once; Ended follows within a
  // second.
  void Cancel();
  // Also once the owner is gone: nobody would take what comes.
  bool StopRequested() const { return soft_stop_.load() || cancel_.stop_requested() || !owner_.Alive(); }

  int Generation() const { return generation_; }

  // Waits until the worker's thread has ended. Call it only once the Ended
  // hand-over has come (before that the worker may be waiting on the calling
  // thread), and never from the worker's own callbacks.
  void Wait();

 protected:
  SearchWorker(int generation, SearchCallbacks callbacks, UiDispatcher& dispatcher, LifetimeToken owner);

  // Starts the worker's thread, which runs Started, Work() and Ended.
  static void Launch(const std::shared_ptr<SearchWorker>& worker);

  // The worker's page loop, on its own thread.
  virtual void Work() = 0;

  // Fetches `address` with the worker's client. False when the fetch failed
  // or a stop came meanwhile; `page` then holds nothing useful.
  bool FetchPage(const QString& address, QString& page);
  // Hands a page to the window unless a stop came.
  void DeliverPage(const RWebVideoItemList& items, int page);
  void CloseConnection();

 private:
  void Run();

  // A hand-over to the owner that waits for it; dropped once the owner is
  // gone or, unless `evenWhenCancelled`, the worker was cancelled.
  void HandOver(const std::function<void()>& work, bool evenWhenCancelled = false);

  const int generation_;
  const SearchCallbacks callbacks_;
  UiDispatcher& dispatcher_;
  const LifetimeToken owner_;
  std::stop_source cancel_;  // its token is the client's Cancel
  std::atomic<bool> soft_stop_{false};
  // Created with the worker, used by its thread only.
  const std::unique_ptr<HttpClient> client_;
  std::thread thread_;
};

}  // namespace tollimar::search
