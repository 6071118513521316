#pragma once

#include "sites/cookie_store.h"
#include "sites/http_client.h"
#include "tasks/task_item.h"

#include <memory>

namespace tollimar {

// An HTTP client a step records on its task (SignInClient, UploadClient), so
// that skipping, stopping or releasing the task can break its connection.
// It keeps the cookie store it is bound to alive for as long as it lives.
class StepHttpClient final : public TaskStepResource {
 public:
  explicit StepHttpClient(std::shared_ptr<CookieStore> cookies);

  HttpClient& Client() { return client_; }
  // Breaks the connection; any thread, any number of times.
  void Stop() override { client_.Disconnect(); }

 private:
  std::shared_ptr<CookieStore> cookies_;  // outlives client_ (declared first)
  HttpClient client_;
};

}  // namespace tollimar
