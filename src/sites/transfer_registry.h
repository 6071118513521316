#pragma once

#include <QList>

#include <mutex>

namespace tollimar {

class HttpClient;

// The process-wide list of clients whose running transfer the main window may
// abort. Worker threads add and remove their clients; the window thread walks
// the list. One mutex guards it, and a client is removed (under that mutex)
// before its transfer call returns, so a walk never reaches a released client.
class ActiveTransferList {
 public:
  void Add(HttpClient* client);
  void Remove(HttpClient* client);
  bool Contains(const HttpClient* client) const;
  int Count() const;
  // Disconnect() on every listed client; returns at once.
  void DisconnectAll();

 private:
  mutable std::mutex mutex_;
  QList<HttpClient*> clients_;
};

// The one list of the program; lives from first use to exit.
ActiveTransferList& ActiveTransfers();

// Closes the connection of every registered transfer: each of them ends with
// false. With nothing registered it does nothing.
void AbortAllTransfers();

// Keeps `client` in ActiveTransfers for the guard's lifetime (nothing when
// `client` is null).
class ActiveTransferGuard {
 public:
  explicit ActiveTransferGuard(HttpClient* client);
  ~ActiveTransferGuard();
  ActiveTransferGuard(const ActiveTransferGuard&) = delete;
  ActiveTransferGuard& operator=(const ActiveTransferGuard&) = delete;

 private:
  HttpClient* client_;
};

}  // namespace tollimar
