#pragma once

#include "platform/ui_dispatcher.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace tollimar {

class HttpClient;

// What a file-fetch worker hands back on the user-interface thread: the
// fetched bytes (empty when the fetch failed), and the caller's row index,
// tag and column unchanged. The callee may take or empty the buffer.
using HttpGetFileCompletion =
    std::function<void(QByteArray& buffer, int rowIndex, int tag, int column)>;

// One background fetch (a thumbnail): HttpGetToStream without abort
// registration, then `completion` on the user-interface thread through
// `dispatcher`, while the worker waits. The worker ends after the completion
// returns and releases itself; nobody keeps a handle to it.
class THttpGetFileThread {
 public:
  THttpGetFileThread(HttpClient* client, QString address, int rowIndex,
                     HttpGetFileCompletion completion, int tag, int column,
                     UiDispatcher& dispatcher);

  // Runs the fetch on a new thread and returns at once; `worker` owns itself
  // from here on.
  static void Start(std::unique_ptr<THttpGetFileThread> worker);

  // Waits until every started worker has finished (its completion returned
  // and it released its resources); false on time-out. For orderly exits.
  static bool WaitForAll(std::chrono::milliseconds timeout);

 private:
  void Execute();

  HttpClient* client_;  // the caller's, may be null; not owned
  QString address_;
  int row_index_;
  HttpGetFileCompletion completion_;
  int tag_;
  int column_;
  UiDispatcher& dispatcher_;
  QByteArray buffer_;
};

// Starts a THttpGetFileThread and returns at once. `client` may be null (it is
// at every call site); a given client must outlive the fetch.
void StartHttpGetFile(HttpClient* client, const QString& address, int rowIndex,
                      HttpGetFileCompletion completion, int tag, int column,
                      UiDispatcher& dispatcher = MainThreadDispatcher());

}  // namespace tollimar
