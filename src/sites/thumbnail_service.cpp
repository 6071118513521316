/*
 * Each window's requests become shared Fetch records that wait in queue_. A worker thread takes a
 * record, moves it to running_ and downloads into memory outside the lock. It then posts the
 * result to the user-interface thread. Cancellation goes through each record's stop source, which
 * is checked by the download, after it, and again when the posted delivery runs. mutex_ guards
 * only the two lists.
 */
#include "sites/thumbnail_service.h"

#include "sites/http_client.h"
#include "sites/http_transfer.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>

namespace tollimar {

// The queue, the running list, the worker and the posted lambda all share this record, so it lives
// until the last of them lets go. owner is only compared, never dereferenced.
struct ThumbnailService::Fetch {
  const ThumbnailRequests* owner = nullptr;
  LifetimeToken receiver;
  QString address;
  ThumbnailFetched result;
  ThumbnailDelivery deliver;
  std::stop_source stop;
};

namespace {

// Any failed transfer gives empty bytes, which are delivered as they are.
QByteArray FetchPicture(const QString& address, std::stop_token stop) {
  HttpClient client;
  client.HandleRedirects = true;
  client.ReadTimeout = PageReadTimeout();
  client.Cancel = std::move(stop);
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  if (!HttpGetToStream(&client, address, buffer, false)) return {};
  return data;
}

}  // namespace

ThumbnailService::ThumbnailService(UiDispatcher& ui, int parallel) : ui_(ui) {
  // A count of zero or less still starts one worker, so queued fetches are always taken.
  const int count = std::max(1, parallel);
  workers_.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) workers_.emplace_back([this](std::stop_token quit) { Work(std::move(quit)); });
}

ThumbnailService::~ThumbnailService() {
  {
    std::lock_guard lock(mutex_);
    // A stop request closes the connections of running fetches, so the joins below need not wait
    // for whole downloads, and Finish drops their results.
    for (const FetchPtr& fetch : queue_) fetch->stop.request_stop();
    for (const FetchPtr& fetch : running_) fetch->stop.request_stop();
    queue_.clear();
  }
  workers_.clear();  // each is asked to stop, wakes and is joined
}

int ThumbnailService::Pending() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(queue_.size() + running_.size());
}

QByteArray ThumbnailService::ReadPlaceholder(const QString& programFolder) {
  QFile file(programFolder + QStringLiteral("VideoImg.jpg"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

void ThumbnailService::Enqueue(FetchPtr fetch) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(fetch));
  }
  queued_.notify_one();
}

void ThumbnailService::Cancel(const ThumbnailRequests* owner, std::optional<int> keep) {
  const auto cancelled = [owner, keep](const FetchPtr& fetch) {
    // With keep = 3, this owner's generation-3 fetches survive and all its others stop; without
    // keep, every fetch of the owner stops.
    return fetch->owner == owner && (!keep || fetch->result.generation != *keep);
  };
  std::lock_guard lock(mutex_);
  for (const FetchPtr& fetch : running_)
    if (cancelled(fetch)) fetch->stop.request_stop();  // closes its connection
  std::erase_if(queue_, [&](const FetchPtr& fetch) {
    if (!cancelled(fetch)) return false;
    fetch->stop.request_stop();
    return true;
  });
}

ThumbnailService::FetchPtr ThumbnailService::Take(std::stop_token quit) {
  std::unique_lock lock(mutex_);
  // This is false only when quit is requested while the queue is empty; the null result ends the
  // worker's loop.
  if (!queued_.wait(lock, quit, [this] { return !queue_.empty(); })) return nullptr;
  FetchPtr fetch = std::move(queue_.front());
  queue_.pop_front();
  // The fetch is listed as running before the lock is released, so a Cancel made during the
  // download can still reach it.
  running_.push_back(fetch);
  return fetch;
}

void ThumbnailService::Finish(const FetchPtr& fetch, QByteArray data) {
  {
    std::lock_guard lock(mutex_);
    // The fetch is removed before the stop check, so Pending() stops counting it whether or not it
    // is delivered.
    std::erase(running_, fetch);
  }
  // A fetch cancelled during its download ends here without being posted.
  if (fetch->stop.stop_requested()) return;
  fetch->result.data = std::move(data);
  // A cancel that comes after the hand-over was queued still holds it back.
  ui_.Post(fetch->receiver, [fetch] {
    if (!fetch->stop.stop_requested() && fetch->deliver) fetch->deliver(fetch->result);
  });
}

void ThumbnailService::Work(std::stop_token quit) {
  while (FetchPtr fetch = Take(quit)) Finish(fetch, FetchPicture(fetch->address, fetch->stop.get_token()));
}

ThumbnailRequests::ThumbnailRequests(ThumbnailService& service, LifetimeToken receiver)
    : service_(service), receiver_(receiver.And(lifetime_.Token())) {}

ThumbnailRequests::~ThumbnailRequests() {
  // Fetches already handed to ui_.Post are in neither queue_ nor running_, so the Cancel below
  // cannot reach them; they carry receiver_, which includes this lifetime's token.
  lifetime_.End();
  Cancel();
}

void ThumbnailRequests::Fetch(const QString& address, int row, int tag, int column, int generation,
                              ThumbnailDelivery deliver) {
  // this serves only as the owner key that Cancel matches on.
  auto fetch = std::make_shared<ThumbnailService::Fetch>();
  fetch->owner = this;
  fetch->receiver = receiver_;
  fetch->address = address;
  fetch->result.row = row;
  fetch->result.tag = tag;
  fetch->result.column = column;
  fetch->result.generation = generation;
  fetch->deliver = std::move(deliver);
  service_.Enqueue(std::move(fetch));
}

void ThumbnailRequests::Cancel() { service_.Cancel(this, std::nullopt); }

void ThumbnailRequests::KeepOnly(int generation) { service_.Cancel(this, generation); }

}  // namespace tollimar
