/*
 * Runs each file fetch on its own detached thread and keeps a process-wide count of running
 * workers under a mutex, so WaitForAll can block until the count reaches zero. Start raises the
 * count before the thread exists. The thread runs Execute, destroys the worker, and only then
 * lowers the count and wakes any waiters. Execute fills a memory buffer through HttpGetToStream,
 * then hands it to the completion on the dispatcher's thread and blocks until the completion
 * returns.
 */
#include "sites/http_get_file_thread.h"

#include "sites/http_transfer.h"

#include <QBuffer>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace tollimar {
namespace {

// The number of running workers, so an orderly exit can wait for them.
struct WorkerCount {
  std::mutex mutex;
  std::condition_variable changed;
  int running = 0;
};

// A function-local static, so the count is built on first use whatever the order of static
// initialisation.
WorkerCount& Workers() {
  static WorkerCount count;
  return count;
}

}  // namespace

THttpGetFileThread::THttpGetFileThread(HttpClient* client, QString address, int rowIndex,
                                       HttpGetFileCompletion completion, int tag, int column,
                                       UiDispatcher& dispatcher)
    : client_(client),
      address_(std::move(address)),
      row_index_(rowIndex),
      completion_(std::move(completion)),
      tag_(tag),
      column_(column),
      dispatcher_(dispatcher) {}

void THttpGetFileThread::Start(std::unique_ptr<THttpGetFileThread> worker) {
  {
    // Counted before the thread starts, so a WaitForAll that runs right after Start cannot see
    // zero while this worker is still pending.
    std::lock_guard lock(Workers().mutex);
    ++Workers().running;
  }
  std::thread([worker = std::move(worker)]() mutable {
    worker->Execute();
    // Destroyed before the count drops, so a waiter woken at zero finds every worker's members,
    // its completion included, already gone.
    worker.reset();
    std::lock_guard lock(Workers().mutex);
    --Workers().running;
    Workers().changed.notify_all();
  }).detach();
}

bool THttpGetFileThread::WaitForAll(std::chrono::milliseconds timeout) {
  std::unique_lock lock(Workers().mutex);
  return Workers().changed.wait_for(lock, timeout, [] { return Workers().running == 0; });
}

void THttpGetFileThread::Execute() {
  {
    // The QBuffer lives only in this scope, so it is closed before buffer_ is handed to the
    // completion.
    QBuffer sink(&buffer_);
    sink.open(QIODevice::WriteOnly);
    // A failed fetch may leave partial bytes behind; they are dropped so the completion gets empty
    // bytes for every failure.
    if (!HttpGetToStream(client_, address_, sink, false)) buffer_.clear();
  }
  dispatcher_.RunSync(LifetimeToken(), [this] {
    if (completion_) completion_(buffer_, row_index_, tag_, column_);
  });
}

void StartHttpGetFile(HttpClient* client, const QString& address, int rowIndex,
                      HttpGetFileCompletion completion, int tag, int column,
                      UiDispatcher& dispatcher) {
  THttpGetFileThread::Start(std::make_unique<THttpGetFileThread>(
      client, address, rowIndex, std::move(completion), tag, column, dispatcher));
}

}  // namespace tollimar
