/*
 * Runs each request on a fresh easy handle driven through the client's one multi handle, which
 * keeps connections open between requests. Perform sets the handle's options, headers and cookie
 * share, and lets a Transfer carry the body, header and progress callbacks. It then loops
 * curl_multi_perform and curl_multi_poll until the transfer finishes, Disconnect or a cancel wakes
 * it, a handler fails, or the read time-out passes. Afterwards it records the status, redirect
 * count and Location, decides success, and fills the error text. Disconnect touches only atomics
 * and curl_multi_wakeup, which lets it be called from other threads.
 */
#include "sites/http_client.h"

#include "sites/cookie_store.h"
#include "sites/http_client_transfer.h"
#include "sites/http_multipart_form.h"

#include <QUrl>

#include <algorithm>

namespace tollimar {
namespace {

constexpr long kConnectTimeoutMs = 30000;
constexpr long kReceiveBufferBytes = 256 * 1024;
// How long one wait for network activity may last before the client looks
// at its read time-out again. Disconnect wakes the wait at once.
constexpr int kLongestWaitMs = 1000;

CurlSlist RequestHeaders(const HttpRequestFields& request, bool withBody, const QString& contentType) {
  curl_slist* list = nullptr;
  auto add = [&list](const QByteArray& line) {
    // A failed append keeps the list built so far, so only that one line is lost.
    if (curl_slist* grown = curl_slist_append(list, line.constData())) list = grown;
  };
  if (!request.Accept.isEmpty()) add("Accept: " + request.Accept.toUtf8());
  if (!request.AcceptLanguage.isEmpty()) add("Accept-Language: " + request.AcceptLanguage.toUtf8());
  if (withBody && !contentType.isEmpty()) add("Content-Type: " + contentType.toUtf8());
  // The body goes out at once; no waiting for a "100 Continue".
  add("Expect:");
  // Custom headers go last, each sent as "name: value" exactly as stored.
  for (const auto& [name, value] : request.CustomHeaders) add(name + ": " + value);
  return CurlSlist(list);
}

// A Location made absolute against the address that answered with it; an
// absolute Location is kept exactly as sent.
QString ResolveLocation(const QByteArray& location, const char* answeredBy) {
  if (location.isEmpty()) return {};
  // Any "://" anywhere in the value counts as absolute.
  if (location.contains("://")) return QString::fromUtf8(location);
  const QUrl base = QUrl::fromEncoded(QByteArray(answeredBy ? answeredBy : ""));
  return base.resolved(QUrl::fromEncoded(location)).toString(QUrl::FullyEncoded);
}

}  // namespace

HttpClient::HttpClient() {
  EnsureCurlReady();
  multi_.reset(curl_multi_init());
}

HttpClient::~HttpClient() = default;

QByteArray HttpClient::ResponseHeader(const QByteArray& name) const {
  for (const auto& [key, value] : response_headers_) {
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  }
  return {};
}

void HttpClient::Disconnect() {
  disconnect_requested_ = true;
  // Also makes the next request open a fresh connection, for the case where no request is running
  // now.
  fresh_connection_ = true;
  // Ends a curl_multi_poll under way in Perform at once, instead of after up to kLongestWaitMs.
  curl_multi_wakeup(multi_.get());
}

CookieStore& HttpClient::OwnCookies() {
  // Created only on first need, when cookies are on and no CookieManager is attached.
  if (!own_cookies_) own_cookies_ = std::make_unique<CookieStore>();
  return *own_cookies_;
}

void HttpClient::ResetResponse() {
  response_code_ = 0;
  response_headers_.clear();
  redirect_url_.clear();
  redirect_count_ = 0;
  was_disconnected_ = false;
  succeeded_ = false;
  error_text_.clear();
}

bool HttpClient::Get(const QString& address, QIODevice& sink) {
  Transfer transfer(*this, sink);
  return Perform(address, sink, transfer);
}

bool HttpClient::Post(const QString& address, const QByteArray& body, QIODevice& sink) {
  Transfer transfer(*this, sink);
  transfer.SetBody(&body);
  return Perform(address, sink, transfer);
}

bool HttpClient::Post(const QString& address, HttpMultipartForm& form, QIODevice& sink) {
  // Reset before opening the form, so a failed open leaves only the form's error behind.
  ResetResponse();
  if (!form.Open()) {
    error_text_ = form.ErrorText();
    return false;
  }
  // The form's content type replaces the caller's for this request only and is restored
  // afterwards, whatever the outcome.
  const QString savedContentType = Request.ContentType;
  Request.ContentType = QString::fromUtf8(form.RequestContentType());
  Transfer transfer(*this, sink);
  transfer.SetBody(&form, form.Size());
  const bool ok = Perform(address, sink, transfer);
  Request.ContentType = savedContentType;
  form.Close();
  return ok;
}

bool HttpClient::Perform(const QString& address, QIODevice& sink, Transfer& transfer) {
  ResetResponse();
  // Cleared for each request; fresh_connection_ keeps any earlier Disconnect's effect on the next
  // connection.
  disconnect_requested_ = false;
  // If the stop was requested earlier, std::stop_callback calls Disconnect right here, so the loop
  // below breaks after its first pass.
  std::stop_callback on_cancel(Cancel, [this] { Disconnect(); });
  if (!sink.isWritable()) {
    error_text_ = QStringLiteral("the output is not open for writing");
    return false;
  }
  CurlEasy easy = NewCurlEasy();
  CURL* handle = easy.get();
  char error_buffer[CURL_ERROR_SIZE] = {};
  const QByteArray url = address.toUtf8();
  curl_easy_setopt(handle, CURLOPT_URL, url.constData());
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error_buffer);
  // Only plain http is allowed, for the first address and for every redirect followed.
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, HandleRedirects ? 1L : 0L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, static_cast<long>(MaxRedirects));
  // libcurl needs signals off when it is used from several threads.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_TCP_KEEPALIVE, 1L);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
  curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
  // exchange clears the flag, so only one request after a Disconnect opens a fresh connection.
  if (fresh_connection_.exchange(false)) curl_easy_setopt(handle, CURLOPT_FRESH_CONNECT, 1L);

  const QByteArray userAgent = Request.UserAgent.toUtf8();
  if (!userAgent.isEmpty()) curl_easy_setopt(handle, CURLOPT_USERAGENT, userAgent.constData());
  const QByteArray referer = Request.Referer.toUtf8();
  if (!referer.isEmpty()) curl_easy_setopt(handle, CURLOPT_REFERER, referer.constData());
  CurlSlist headers = RequestHeaders(Request, transfer.HasBody(), Request.ContentType);
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());

  if (AllowCookies) {
    CookieStore& store = CookieManager ? *CookieManager : OwnCookies();
    curl_easy_setopt(handle, CURLOPT_SHARE, store.Share());
    // An empty cookie file switches libcurl's cookie engine on without reading any file.
    curl_easy_setopt(handle, CURLOPT_COOKIEFILE, "");
  }
  if (transfer.HasBody()) {
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.BodySize()));
  }
  transfer.Attach(handle);
  transfer.BeginSending();

  CURLM* multi = multi_.get();
  curl_multi_add_handle(multi, handle);
  CURLcode result = CURLE_OK;
  bool done = false;
  bool timed_out = false;
  while (!done) {
    int running = 0;
    // A multi-handle failure is reported as CURLE_FAILED_INIT, and the error text then comes from
    // curl_easy_strerror.
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    int queued = 0;
    // Reads every queued message; only this handle's DONE message ends the request.
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == handle) {
        result = message->data.result;
        done = true;
      }
    }
    // running == 0 without a DONE message leaves done false, so the request fails.
    if (done || running == 0 || disconnect_requested_ || transfer.HandlerFailed()) break;
    int wait_ms = kLongestWaitMs;
    if (ReadTimeout > 0) {
      const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - transfer.LastActivity())
                            .count();
      if (idle >= ReadTimeout) {
        timed_out = true;
        break;
      }
      // Example: with ReadTimeout 2500 and 2000 ms idle, the wait is 500 ms; with 0 ms idle, the
      // wait is clamped to 1000.
      wait_ms = static_cast<int>(std::clamp<long long>(ReadTimeout - idle, 1, kLongestWaitMs));
    }
    // Returns early on network activity or on a wake-up from Disconnect.
    curl_multi_poll(multi, nullptr, 0, wait_ms, nullptr);
  }
  // Removing an unfinished transfer closes its connection.
  curl_multi_remove_handle(multi, handle);

  long code = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &code);
  response_code_ = static_cast<int>(code);
  long redirects = 0;
  curl_easy_getinfo(handle, CURLINFO_REDIRECT_COUNT, &redirects);
  redirect_count_ = static_cast<int>(redirects);
  char* effective = nullptr;
  curl_easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &effective);
  // Location comes from the last response received, resolved against the address libcurl ended at.
  redirect_url_ = ResolveLocation(ResponseHeader("Location"), effective);

  was_disconnected_ = disconnect_requested_.load();
  // A non-2xx status fails the request just as a broken transfer does; the body was never written
  // to the sink.
  succeeded_ = done && result == CURLE_OK && !was_disconnected_ && !transfer.SinkFailed() &&
               !transfer.HandlerFailed() && code >= 200 && code < 300;
  // Finish comes after succeeded_ is set, so OnWorkEnd handlers already see the outcome.
  transfer.Finish(succeeded_);
  if (succeeded_) return true;

  // Disconnect is checked first, so a cancel that coincides with a time-out reports a closed
  // connection.
  if (was_disconnected_) {
    error_text_ = QStringLiteral("the connection was closed");
  } else if (timed_out) {
    error_text_ = QStringLiteral("nothing received for %1 ms").arg(ReadTimeout);
  } else if (transfer.SinkFailed()) {
    error_text_ = QStringLiteral("writing the received data failed: %1").arg(sink.errorString());
  } else if (transfer.HandlerFailed()) {
    error_text_ = QStringLiteral("a progress handler failed");
  } else if (result != CURLE_OK) {
    error_text_ = QString::fromUtf8(error_buffer[0] ? error_buffer : curl_easy_strerror(result));
  } else {
    error_text_ = QStringLiteral("HTTP status %1").arg(code);
  }
  return false;
}

}  // namespace tollimar
