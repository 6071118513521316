#include "search/search_worker.h"

#include "sites/http_client.h"
#include "sites/http_transfer.h"

#include <QBuffer>

namespace tollimar::search {

SearchWorker::SearchWorker(int generation, SearchCallbacks callbacks, UiDispatcher& dispatcher)
    : generation_(generation),
      callbacks_(std::move(callbacks)),
      dispatcher_(dispatcher),
      client_(std::make_unique<HttpClient>()) {
  client_->ReadTimeout = PageReadTimeout();
}

SearchWorker::~SearchWorker() {
  if (!thread_.joinable()) return;
  // The last reference may go with the thread's own one, on the thread itself.
  if (thread_.get_id() == std::this_thread::get_id())
    thread_.detach();
  else
    thread_.join();
}

void SearchWorker::Launch(const std::shared_ptr<SearchWorker>& worker) {
  worker->thread_ = std::thread([self = worker]() mutable {
    self->Run();
    self.reset();
  });
}

void SearchWorker::Run() {
  if (callbacks_.Started) dispatcher_.RunSync(LifetimeToken(), [this] { callbacks_.Started(*this); });
  Work();
  CloseConnection();
  if (callbacks_.Ended) dispatcher_.RunSync(LifetimeToken(), [this] { callbacks_.Ended(*this); });
}

void SearchWorker::Stop() { stop_ = true; }

void SearchWorker::Abort() {
  stop_ = true;
  client_->Disconnect();
}

void SearchWorker::Wait() {
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

bool SearchWorker::FetchPage(const QString& address, QString& page) {
  if (StopRequested()) return false;
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  const bool ok = HttpGetToStream(client_.get(), address, buffer, false);
  if (!ok || StopRequested()) return false;
  page = QString::fromUtf8(buffer.data());
  return true;
}

void SearchWorker::DeliverPage(const RWebVideoItemList& items, int page) {
  if (StopRequested() || !callbacks_.PageDelivered) return;
  dispatcher_.RunSync(LifetimeToken(), [&] { callbacks_.PageDelivered(items, generation_, page); });
}

void SearchWorker::CloseConnection() { client_->Disconnect(); }

}  // namespace tollimar::search
