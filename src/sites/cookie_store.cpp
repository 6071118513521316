/*
 * Keeps the cookies inside a libcurl share handle rather than a container of its own. Each read or
 * write attaches a short-lived easy handle to the share, and libcurl calls Lock and Unlock around
 * each access, with the share's user data pointing back at this store. Cookies reads the whole
 * list through CURLINFO_COOKIELIST and parses each Netscape line. FindCookie builds on Cookies,
 * while AddCookie and Clear write through CURLOPT_COOKIELIST.
 */
#include "sites/cookie_store.h"

namespace tollimar {
namespace {

// One line of libcurl's cookie list (Netscape format): domain, include
// sub-domains, path, secure, expiry, name, value, separated by tabs.
std::optional<HttpCookie> ParseCookieLine(const char* line) {
  QString text = QString::fromUtf8(line);
  const QString http_only = QStringLiteral("#HttpOnly_");
  // libcurl writes HttpOnly cookies with this prefix before the domain, so
  // "#HttpOnly_.youtube.com" becomes ".youtube.com".
  if (text.startsWith(http_only)) text.remove(0, http_only.size());
  const QStringList fields = text.split(QLatin1Char('\t'));
  if (fields.size() < 7) return std::nullopt;
  HttpCookie cookie;
  cookie.domain = fields[0];
  cookie.path = fields[2];
  cookie.secure = fields[3] == QLatin1String("TRUE");
  // A field that is not a number gives 0, which reads as a session cookie.
  cookie.expires = fields[4].toLongLong();
  cookie.name = fields[5];
  // A value that itself holds tabs was split further; joining field 6 onward restores it.
  cookie.value = fields.mid(6).join(QLatin1Char('\t'));
  return cookie;
}

}  // namespace

CookieStore::CookieStore() {
  EnsureCurlReady();
  share_.reset(curl_share_init());
  curl_share_setopt(share_.get(), CURLSHOPT_USERDATA, this);
  curl_share_setopt(share_.get(), CURLSHOPT_LOCKFUNC, &CookieStore::Lock);
  curl_share_setopt(share_.get(), CURLSHOPT_UNLOCKFUNC, &CookieStore::Unlock);
  curl_share_setopt(share_.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
}

CookieStore::~CookieStore() = default;

void CookieStore::Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
  // One mutex per curl_lock_data kind; at() throws for a kind outside the array.
  static_cast<CookieStore*>(self)->locks_.at(data).lock();
}

void CookieStore::Unlock(CURL*, curl_lock_data data, void* self) {
  static_cast<CookieStore*>(self)->locks_.at(data).unlock();
}

CurlEasy CookieStore::NewReader() const {
  CurlEasy reader = NewCurlEasy();
  curl_easy_setopt(reader.get(), CURLOPT_SHARE, share_.get());
  return reader;
}

QList<HttpCookie> CookieStore::Cookies() const {
  QList<HttpCookie> cookies;
  CurlEasy reader = NewReader();
  curl_slist* raw = nullptr;
  if (curl_easy_getinfo(reader.get(), CURLINFO_COOKIELIST, &raw) != CURLE_OK) return cookies;
  CurlSlist list(raw);
  for (curl_slist* item = list.get(); item; item = item->next) {
    if (auto cookie = ParseCookieLine(item->data)) cookies.append(*cookie);
  }
  return cookies;
}

std::optional<HttpCookie> CookieStore::FindCookie(const QString& name) const {
  for (const HttpCookie& cookie : Cookies()) {
    if (cookie.name.compare(name, Qt::CaseInsensitive) == 0) return cookie;
  }
  return std::nullopt;
}

void CookieStore::AddCookie(const QString& host, const QString& name, const QString& value,
                            const QString& path) {
  // Netscape fields in order: host, FALSE for no sub-domains, path, FALSE for not secure, expiry 0
  // for a session cookie, name, value.
  const QByteArray line = QStringList{host, QStringLiteral("FALSE"), path, QStringLiteral("FALSE"),
                                      QStringLiteral("0"), name, value}
                              .join(QLatin1Char('\t'))
                              .toUtf8();
  CurlEasy writer = NewReader();
  // On a handle attached to the share, this writes the line straight into the shared cookies; the
  // handle is then dropped.
  curl_easy_setopt(writer.get(), CURLOPT_COOKIELIST, line.constData());
}

void CookieStore::Clear() {
  CurlEasy writer = NewReader();
  // "ALL" tells libcurl to erase every cookie in the share.
  curl_easy_setopt(writer.get(), CURLOPT_COOKIELIST, "ALL");
}

}  // namespace tollimar
