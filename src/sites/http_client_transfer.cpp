/*
 * Connects one request's libcurl callbacks to the HttpClient and the caller's sink. Attach
 * registers the header, body and progress callbacks, plus send and rewind callbacks when there is
 * a request body, each receiving the Transfer as its user data. Header lines refill the client's
 * response headers and reset the keep-body decision at every status line. Body pieces reach the
 * sink only for a 2xx answer. Raise delivers progress events and turns a throwing handler into a
 * flag, and the begun/ended flags keep the Write and Read event pairs from firing twice. Every
 * callback aborts the transfer once Stopped() is true.
 */
#include "sites/http_client_transfer.h"

#include "sites/http_multipart_form.h"

#include <cstring>

namespace tollimar {

void HttpClient::Transfer::Attach(CURL* easy) {
  easy_ = easy;
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  if (HasBody()) {
    curl_easy_setopt(easy, CURLOPT_READFUNCTION, &Transfer::OnSend);
    curl_easy_setopt(easy, CURLOPT_READDATA, this);
    curl_easy_setopt(easy, CURLOPT_SEEKFUNCTION, &Transfer::OnRewind);
    curl_easy_setopt(easy, CURLOPT_SEEKDATA, this);
  }
}

template <typename Event, typename... Args>
void HttpClient::Transfer::Raise(const Event& event, Args... args) {
  if (!event) return;
  try {
    event(client_, args...);
  } catch (...) {
    // An exception must not pass back through libcurl's C callbacks; the flag makes Perform end
    // its loop instead.
    handler_failed_ = true;
  }
}

void HttpClient::Transfer::BeginSending() {
  if (!HasBody()) return;
  write_begun_ = true;
  Raise(client_.OnWorkBegin, WorkMode::Write, static_cast<std::int64_t>(body_size_));
}

void HttpClient::Transfer::EndSending() {
  if (!write_begun_ || write_ended_) return;
  write_ended_ = true;
  Raise(client_.OnWorkEnd, WorkMode::Write);
}

void HttpClient::Transfer::Finish(bool ok) {
  EndSending();
  // A 2xx answer with an empty body never reached Receive, so Begin(Read, 0) is raised here to
  // keep the pair.
  if (ok && !read_begun_) {
    read_begun_ = true;
    Raise(client_.OnWorkBegin, WorkMode::Read, std::int64_t{0});
  }
  // End(Read) is raised on failure too, but only if reading had begun.
  if (read_begun_) Raise(client_.OnWorkEnd, WorkMode::Read);
}

size_t HttpClient::Transfer::OnHeader(char* data, size_t, size_t count, void* self) {
  auto& transfer = *static_cast<Transfer*>(self);
  HttpClient& client = transfer.client_;
  transfer.last_activity_ = std::chrono::steady_clock::now();
  const QByteArray line = QByteArray(data, static_cast<qsizetype>(count)).trimmed();
  if (line.startsWith("HTTP/")) {
    // A new response begins (after a 1xx answer, or a redirect followed).
    client.response_headers_.clear();
    // -1 means undecided, so after a followed redirect or a 1xx answer the new status decides
    // afresh.
    transfer.body_decision_ = -1;
    const QList<QByteArray> parts = line.split(' ');
    const int code = parts.size() > 1 ? parts[1].toInt() : 0;
    // A final status ends the Write events, even if the server answered before the whole body was
    // sent.
    if (code >= 200) transfer.EndSending();
  } else if (const qsizetype colon = line.indexOf(':'); colon > 0) {
    client.response_headers_.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
  }
  // Returning less than count makes libcurl abort the transfer.
  return transfer.Stopped() ? 0 : count;
}

bool HttpClient::Transfer::KeepsBody() {
  if (body_decision_ < 0) {
    long code = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
    // Example: 404 gives 0, so the error page is read and dropped, never written to the sink.
    body_decision_ = code >= 200 && code < 300 ? 1 : 0;
  }
  return body_decision_ == 1;
}

size_t HttpClient::Transfer::OnBody(char* data, size_t, size_t count, void* self) {
  return static_cast<Transfer*>(self)->Receive(data, count);
}

size_t HttpClient::Transfer::Receive(const char* data, size_t length) {
  last_activity_ = std::chrono::steady_clock::now();
  if (Stopped()) return 0;
  // Reporting every byte as taken lets libcurl read an unwanted body to its end.
  if (!KeepsBody()) return length;
  EndSending();
  if (!read_begun_) {
    read_begun_ = true;
    curl_off_t expected = -1;
    curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
    // An unknown Content-Length comes back as -1 and is reported as 0.
    Raise(client_.OnWorkBegin, WorkMode::Read, std::int64_t{expected > 0 ? expected : 0});
  }
  const qint64 written = sink_.write(data, static_cast<qint64>(length));
  // A short write marks the sink as failed and aborts the transfer.
  if (written != static_cast<qint64>(length)) {
    sink_failed_ = true;
    return 0;
  }
  received_ += written;
  Raise(client_.OnWork, WorkMode::Read, std::int64_t{received_});
  return Stopped() ? 0 : length;
}

size_t HttpClient::Transfer::OnSend(char* data, size_t size, size_t count, void* self) {
  return static_cast<Transfer*>(self)->Send(data, size * count);
}

size_t HttpClient::Transfer::Send(char* data, size_t max) {
  last_activity_ = std::chrono::steady_clock::now();
  if (Stopped()) return CURL_READFUNC_ABORT;
  qint64 copied = 0;
  if (plain_body_) {
    // Example: a 10000-byte body with 8192 already sent and max 4096 copies 1808 bytes.
    copied = std::min<qint64>(static_cast<qint64>(max), plain_body_->size() - sent_);
    std::memcpy(data, plain_body_->constData() + sent_, static_cast<size_t>(copied));
  } else {
    copied = form_->Read(data, static_cast<qint64>(max));
    if (copied < 0) return CURL_READFUNC_ABORT;
  }
  // Returning 0 tells libcurl the body is complete.
  if (copied == 0) {
    EndSending();
    return 0;
  }
  sent_ += copied;
  Raise(client_.OnWork, WorkMode::Write, std::int64_t{sent_});
  return Stopped() ? CURL_READFUNC_ABORT : static_cast<size_t>(copied);
}

int HttpClient::Transfer::OnRewind(void* self, curl_off_t offset, int origin) {
  auto& transfer = *static_cast<Transfer*>(self);
  // Only a rewind to the start is supported; reopening the form restarts its stream from the
  // beginning.
  if (offset != 0 || origin != SEEK_SET) return CURL_SEEKFUNC_CANTSEEK;
  transfer.sent_ = 0;
  if (transfer.form_) {
    transfer.form_->Close();
    if (!transfer.form_->Open()) return CURL_SEEKFUNC_FAIL;
  }
  return CURL_SEEKFUNC_OK;
}

int HttpClient::Transfer::OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A non-zero return makes libcurl abort, which lets a stop end even a transfer that is receiving
  // nothing.
  return static_cast<Transfer*>(self)->Stopped() ? 1 : 0;
}

}  // namespace tollimar
