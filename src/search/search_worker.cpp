/*
 * Runs one search worker's thread. Launch gives the thread its own shared reference, so the worker
 * lives until Run has finished. Run wraps the subclass's Work() between the Started and Ended
 * hand-overs and then closes the connection. Work() uses FetchPage and DeliverPage as its steps.
 * Stop and Cancel only set a flag or request a stop; FetchPage, DeliverPage and the client's stop
 * token read these, so a stop takes effect between pages or inside a transfer.
 */
#include "search/search_worker.h"

#include "sites/http_client.h"
#include "sites/http_transfer.h"

#include <QBuffer>

namespace tollimar::search {

SearchWorker::SearchWorker(int generation, SearchCallbacks callbacks, UiDispatcher& dispatcher, LifetimeToken owner)
    : generation_(generation),
      callbacks_(std::move(callbacks)),
      dispatcher_(dispatcher),
      owner_(std::move(owner)),
      client_(std::make_unique<HttpClient>()) {
  client_->ReadTimeout = PageReadTimeout();
  // Bound once here, so every later request of the client sees Cancel() through the stop callback
  // in HttpClient::Perform.
  client_->Cancel = cancel_.get_token();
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
    // Dropping the thread's reference before the lambda ends may destroy the worker on its own
    // thread, which the destructor handles by detaching.
    self.reset();
  });
}

void SearchWorker::HandOver(const std::function<void()>& work, bool evenWhenCancelled) {
  // Not even queued for an owner that is gone: nobody may be turning the
  // user-interface thread's loop any more.
  if (!owner_.Alive()) return;
  // A default std::stop_token can never be stopped, so the Ended hand-over still runs after
  // Cancel().
  dispatcher_.RunSync(owner_, work, evenWhenCancelled ? std::stop_token() : cancel_.get_token());
}

void SearchWorker::Run() {
  if (callbacks_.Started) HandOver([this] { callbacks_.Started(*this); });
  Work();
  CloseConnection();
  if (callbacks_.Ended) HandOver([this] { callbacks_.Ended(*this); }, true);
}

void SearchWorker::Stop() { soft_stop_ = true; }

void SearchWorker::Cancel() { cancel_.request_stop(); }

void SearchWorker::Wait() {
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

bool SearchWorker::FetchPage(const QString& address, QString& page) {
  if (StopRequested()) return false;
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  const bool ok = HttpGetToStream(client_.get(), address, buffer, false);
  // A stop that arrives during the fetch discards even a page that came in whole.
  if (!ok || StopRequested()) return false;
  page = QString::fromUtf8(buffer.data());
  return true;
}

void SearchWorker::DeliverPage(const RWebVideoItemList& items, int page) {
  if (StopRequested() || !callbacks_.PageDelivered) return;
  HandOver([&] { callbacks_.PageDelivered(items, generation_, page); });
}

void SearchWorker::CloseConnection() { client_->Disconnect(); }

}  // namespace tollimar::search
