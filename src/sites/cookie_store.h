#pragma once

#include "sites/curl_handles.h"

#include <QList>
#include <QString>

#include <array>
#include <mutex>
#include <optional>

namespace tollimar {

// One cookie as the store holds it.
struct HttpCookie {
  QString domain;  // host the cookie belongs to ("www.youtube.com", ".youtube.com")
  QString path;
  QString name;
  QString value;
  bool secure = false;
  qint64 expires = 0;  // Unix time; 0 for a session cookie
};

// The cookies of one signed-in context (a task step, a manager window).
// Short-lived clients attach to it through HttpClient::CookieManager and
// share its cookies; a client never owns the store, so the store must outlive
// every client attached to it. The store is safe to use from several threads:
// every access goes through libcurl's share locks, which are real mutexes.
class CookieStore {
 public:
  CookieStore();
  ~CookieStore();
  CookieStore(const CookieStore&) = delete;
  CookieStore& operator=(const CookieStore&) = delete;

  QList<HttpCookie> Cookies() const;

  // The first cookie whose name equals `name` without regard to letter case.
  std::optional<HttpCookie> FindCookie(const QString& name) const;
  bool HasCookie(const QString& name) const { return FindCookie(name).has_value(); }

  // Adds or replaces a session cookie for exactly `host` (no sub-domains).
  void AddCookie(const QString& host, const QString& name, const QString& value,
                 const QString& path = QStringLiteral("/"));

  // Forgets every cookie (a sign-out).
  void Clear();

  // The libcurl share handle that carries the cookies; for HttpClient.
  CURLSH* Share() const { return share_.get(); }

 private:
  static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* self);
  static void Unlock(CURL*, curl_lock_data data, void* self);
  CurlEasy NewReader() const;

  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks_;
  CurlShare share_;
};

}  // namespace tollimar
