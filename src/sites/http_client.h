#pragma once

#include "sites/curl_handles.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QPair>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>

namespace tollimar {

class CookieStore;
class HttpMultipartForm;

// Which way the bytes of a progress event flow: a response body being read,
// or a request body being sent.
enum class WorkMode { Read, Write };

class HttpClient;
using WorkBeginEvent = std::function<void(HttpClient& sender, WorkMode mode, std::int64_t expected)>;
using WorkEvent = std::function<void(HttpClient& sender, WorkMode mode, std::int64_t count)>;
using WorkEndEvent = std::function<void(HttpClient& sender, WorkMode mode)>;

// The request fields set per request. Empty fields are not sent.
struct HttpRequestFields {
  QString UserAgent = QStringLiteral("Mozilla/3.0 (compatible; Tollimar)");
  QString ContentType;     // sent with a request body only
  QString AcceptLanguage;
  QString Accept = QStringLiteral("text/html, */*");
  QString Referer;
  QList<QPair<QByteArray, QByteArray>> CustomHeaders;

  // Back to the defaults above.
  void Clear() { *this = HttpRequestFields(); }
};

// The HTTP client of every request of the program (plain "http://" only).
// One client is used by one thread at a time; Disconnect alone may be called
// from any thread, or from inside a progress event.
//
// A request succeeds when the whole response arrived with a 2xx status. The
// body of a successful response is written to the caller's sink as it
// arrives; the body of any other answer (an error page, a redirect the
// client does not follow) is read and dropped, so a sink never holds an
// error page. After a request, ResponseCode() and the response headers
// describe the last answer received (0 and none when nothing came back).
//
// Progress: reading a 2xx body raises OnWorkBegin(Read, Content-Length or 0),
// OnWork(Read, bytes so far) per piece, and OnWorkEnd(Read), the last one also
// when the transfer fails part way. Sending a request body raises the same
// three in mode Write with the body's byte count, before the response events.
// The events run on the thread that called Get or Post.
class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Follow "Location" answers inside one request (up to MaxRedirects).
  bool HandleRedirects = false;
  // A request that receives (or, while sending, sends) nothing for this many
  // milliseconds fails. 0: wait without limit.
  int ReadTimeout = 0;
  // Send and store cookies: in CookieManager when one is attached, else in
  // the client's own store.
  bool AllowCookies = true;
  // The shared store this client uses; not owned, must outlive the client.
  CookieStore* CookieManager = nullptr;
  // A request ends promptly, and fails, once a stop is requested here (as if
  // Disconnect were called); one requested before the request fails it at once.
  std::stop_token Cancel;
  HttpRequestFields Request;

  WorkBeginEvent OnWorkBegin;
  WorkEvent OnWork;
  WorkEndEvent OnWorkEnd;

  static constexpr int MaxRedirects = 20;

  // GET `address` into `sink` (open for writing; written from its current
  // position). True when a 2xx body was read whole.
  bool Get(const QString& address, QIODevice& sink);
  // POST `body` exactly as given, with Request.ContentType.
  bool Post(const QString& address, const QByteArray& body, QIODevice& sink);
  // POST a multipart form; the content type is the form's RequestContentType().
  bool Post(const QString& address, HttpMultipartForm& form, QIODevice& sink);

  // Closes the connection. A request running on another thread, or the one
  // whose progress event calls this, ends promptly and returns false; with no
  // request running, the next request opens a fresh connection.
  void Disconnect();

  int ResponseCode() const { return response_code_; }
  QList<QPair<QByteArray, QByteArray>> ResponseHeaders() const { return response_headers_; }
  // The first response header of that name (letter case ignored), or empty.
  QByteArray ResponseHeader(const QByteArray& name) const;
  // The "Location" header exactly as the server sent it.
  QString Location() const { return QString::fromUtf8(ResponseHeader("Location")); }
  // Where that Location points, made absolute against the request address.
  QString RedirectUrl() const { return redirect_url_; }
  // How many Location answers the client followed itself in the last request.
  int RedirectCount() const { return redirect_count_; }
  // Whether the last request succeeded; already known to the OnWorkEnd
  // events that end it, so a handler can tell a whole body from a broken one.
  bool Succeeded() const { return succeeded_; }
  // Whether the last request ended because Disconnect was called.
  bool WasDisconnected() const { return was_disconnected_; }
  // Why the last request failed, for logs; empty after success.
  QString ErrorText() const { return error_text_; }

 private:
  class Transfer;
  friend class Transfer;
  bool Perform(const QString& address, QIODevice& sink, Transfer& transfer);
  void ResetResponse();
  CookieStore& OwnCookies();

  CurlMulti multi_;  // keeps the connection between requests
  std::unique_ptr<CookieStore> own_cookies_;
  std::atomic<bool> disconnect_requested_{false};
  std::atomic<bool> fresh_connection_{false};

  int response_code_ = 0;
  QList<QPair<QByteArray, QByteArray>> response_headers_;
  QString redirect_url_;
  int redirect_count_ = 0;
  bool was_disconnected_ = false;
  bool succeeded_ = false;
  QString error_text_;
};

}  // namespace tollimar
