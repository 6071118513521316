/*
 * Binds the client to the cookie store the object keeps alive.
 */
#include "tasks/step_http_client.h"

namespace tollimar {

StepHttpClient::StepHttpClient(std::shared_ptr<CookieStore> cookies) : cookies_(std::move(cookies)) {
  client_.CookieManager = cookies_.get();
}

}  // namespace tollimar
