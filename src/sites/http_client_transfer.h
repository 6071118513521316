#pragma once

#include "sites/http_client.h"

#include <chrono>

namespace tollimar {

// The state of one request of an HttpClient: where the request body comes
// from, where the response body goes, and the progress events on the way.
// Its static members are the libcurl callbacks of that request.
class HttpClient::Transfer {
 public:
  Transfer(HttpClient& client, QIODevice& sink) : client_(client), sink_(sink) {}

  void SetBody(const QByteArray* body) { plain_body_ = body; body_size_ = body->size(); }
  void SetBody(HttpMultipartForm* form, qint64 size) { form_ = form; body_size_ = size; }
  bool HasBody() const { return plain_body_ || form_; }
  qint64 BodySize() const { return body_size_; }

  // Installs the callbacks on `easy`.
  void Attach(CURL* easy);
  // Raises the write events' begin when there is a body to send.
  void BeginSending();
  // Raises the end events still owed once libcurl is done; `ok` tells whether
  // a 2xx body arrived whole (an empty body then gets its begin and end).
  void Finish(bool ok);

  bool SinkFailed() const { return sink_failed_; }
  bool HandlerFailed() const { return handler_failed_; }
  std::chrono::steady_clock::time_point LastActivity() const { return last_activity_; }

 private:
  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  static size_t OnSend(char* data, size_t size, size_t count, void* self);
  static int OnRewind(void* self, curl_off_t offset, int origin);
  static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

  size_t Receive(const char* data, size_t length);
  size_t Send(char* data, size_t max);
  void EndSending();
  bool KeepsBody();
  bool Stopped() const { return client_.disconnect_requested_ || handler_failed_; }
  // Runs a progress event; a handler that throws stops the transfer.
  template <typename Event, typename... Args>
  void Raise(const Event& event, Args... args);

  HttpClient& client_;
  QIODevice& sink_;
  CURL* easy_ = nullptr;
  std::chrono::steady_clock::time_point last_activity_ = std::chrono::steady_clock::now();

  const QByteArray* plain_body_ = nullptr;
  HttpMultipartForm* form_ = nullptr;
  qint64 body_size_ = 0;
  qint64 sent_ = 0;
  bool write_begun_ = false;
  bool write_ended_ = false;

  int body_decision_ = -1;  // per response: -1 undecided, 0 drop, 1 keep
  bool read_begun_ = false;
  qint64 received_ = 0;
  bool sink_failed_ = false;
  bool handler_failed_ = false;
};

}  // namespace tollimar
