#pragma once

#include "platform/lifetime.h"
#include "platform/ui_dispatcher.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>
#include <utility>

namespace tollimar {

// The one shape of long work in the engine (downloads aside, which the
// runner drives): a job runs on its own thread, reports progress and its
// result to the user-interface thread through the dispatcher, and can be
// cancelled on its own.
//
//   auto job = StartJob<Outcome<Items>>(
//       ui, Lifetime::Of(window),
//       [query](JobScope& scope) { return Fetch(query, scope.Stop()); },
//       [window](Outcome<Items> items) { window->Show(items); },
//       [window](const JobProgress& p) { window->ShowProgress(p); });
//   ...
//   job->Cancel();   // returns at once; the work sees scope.Stop()
//   job.reset();     // cancels and waits for the thread
//
// Rules:
// - The work polls scope.Stop() (or hands it to what it calls: transfers and
//   scans take a std::stop_token) and returns within one second of Cancel().
// - Progress and the result run on the user-interface thread, in the order
//   they were reported, and never after the owner's lifetime ended or the
//   Job was destroyed. A cancelled job still delivers its result (whatever
//   the work returned) unless one of those happened.
// - The Job handle belongs to the user-interface thread.

struct JobProgress {
  qint64 done = 0;
  qint64 total = 0;  // 0 when unknown
  QString text;
};

class JobScope {
 public:
  JobScope(UiDispatcher& ui, LifetimeToken receiver, std::stop_token stop,
           std::function<void(const JobProgress&)> on_progress)
      : ui_(ui), receiver_(std::move(receiver)), stop_(std::move(stop)),
        on_progress_(std::move(on_progress)) {}

  const std::stop_token& Stop() const { return stop_; }
  bool Cancelled() const { return stop_.stop_requested(); }

  // Hands a progress report to the user-interface thread.
  void Progress(JobProgress progress) const {
    if (!on_progress_) return;
    ui_.Post(receiver_, [report = on_progress_, progress = std::move(progress)] { report(progress); });
  }
  // Hands any partial result (a page of a list, one thumbnail) to the
  // user-interface thread under the same rules as progress.
  void Deliver(std::function<void()> delivery) const { ui_.Post(receiver_, std::move(delivery)); }
  // Runs `work` on the user-interface thread and waits for it; false when it
  // was dropped (owner gone, job cancelled first).
  bool DeliverAndWait(const std::function<void()>& work) const { return ui_.RunSync(receiver_, work, stop_); }

 private:
  UiDispatcher& ui_;
  LifetimeToken receiver_;
  std::stop_token stop_;
  std::function<void(const JobProgress&)> on_progress_;
};

class Job;

template <typename R>
std::unique_ptr<Job> StartJob(UiDispatcher& ui, LifetimeToken owner, std::function<R(JobScope&)> work,
                              std::function<void(R)> on_result,
                              std::function<void(const JobProgress&)> on_progress = {});

class Job {
 public:
  ~Job() {
    lifetime_.End();
    Cancel();
  }  // the jthread member joins after the cancel
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;

  void Cancel() { thread_.request_stop(); }
  bool CancelRequested() const { return stop_.stop_requested(); }

  template <typename R>
  friend std::unique_ptr<Job> StartJob(UiDispatcher& ui, LifetimeToken owner, std::function<R(JobScope&)> work,
                                       std::function<void(R)> on_result,
                                       std::function<void(const JobProgress&)> on_progress);

 private:
  Job() = default;
  Lifetime lifetime_;  // ends when the handle goes, so nothing is delivered after
  std::stop_source stop_;  // the thread's
  std::jthread thread_;
};

template <typename R>
std::unique_ptr<Job> StartJob(UiDispatcher& ui, LifetimeToken owner, std::function<R(JobScope&)> work,
                              std::function<void(R)> on_result,
                              std::function<void(const JobProgress&)> on_progress) {
  std::unique_ptr<Job> job(new Job());
  LifetimeToken receiver = owner.And(job->lifetime_.Token());
  job->thread_ = std::jthread([&ui, receiver, work = std::move(work), on_result = std::move(on_result),
                               on_progress = std::move(on_progress)](std::stop_token stop) mutable {
    JobScope scope(ui, receiver, std::move(stop), std::move(on_progress));
    R result = work(scope);
    if (on_result) {
      ui.Post(receiver, [on_result = std::move(on_result), result = std::move(result)]() mutable {
        on_result(std::move(result));
      });
    }
  });
  job->stop_ = job->thread_.get_stop_source();
  return job;
}

}  // namespace tollimar
