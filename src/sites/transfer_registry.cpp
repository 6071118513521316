/*
 * Client pointers are kept in a mutex-guarded list, and a scoped guard registers one client.
 * AbortAllTransfers disconnects every listed client under that same lock.
 */
#include "sites/transfer_registry.h"

#include "sites/http_client.h"

namespace tollimar {

void ActiveTransferList::Add(HttpClient* client) {
  std::lock_guard lock(mutex_);
  clients_.append(client);
}

void ActiveTransferList::Remove(HttpClient* client) {
  std::lock_guard lock(mutex_);
  // removeOne drops a single entry, so a client added twice needs two removals.
  clients_.removeOne(client);
}

bool ActiveTransferList::Contains(const HttpClient* client) const {
  std::lock_guard lock(mutex_);
  return clients_.contains(client);
}

int ActiveTransferList::Count() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(clients_.size());
}

void ActiveTransferList::DisconnectAll() {
  std::lock_guard lock(mutex_);
  // The lock is held across the calls, so no client can be removed while it is being disconnected.
  for (HttpClient* client : clients_) client->Disconnect();
}

ActiveTransferList& ActiveTransfers() {
  static ActiveTransferList list;
  return list;
}

void AbortAllTransfers() { ActiveTransfers().DisconnectAll(); }

ActiveTransferGuard::ActiveTransferGuard(HttpClient* client) : client_(client) {
  if (client_) ActiveTransfers().Add(client_);
}

ActiveTransferGuard::~ActiveTransferGuard() {
  if (client_) ActiveTransfers().Remove(client_);
}

}  // namespace tollimar
