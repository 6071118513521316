/*
 * Does libcurl's process-wide set-up exactly once, aborting the program if it fails, before any
 * easy handle is made.
 */
#include "sites/curl_handles.h"

#include <cstdlib>
#include <mutex>

namespace tollimar {

void EnsureCurlReady() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) std::abort();
  });
}

CurlEasy NewCurlEasy() {
  EnsureCurlReady();
  return CurlEasy(curl_easy_init());
}

}  // namespace tollimar
