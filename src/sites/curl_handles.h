#pragma once

#include <curl/curl.h>

#include <memory>

namespace tollimar {

// Owners of libcurl handles. Every handle of the program lives in one of these.
struct CurlEasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct CurlMultiDeleter {
  void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
};
struct CurlShareDeleter {
  void operator()(CURLSH* handle) const { curl_share_cleanup(handle); }
};
struct CurlSlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;
using CurlMulti = std::unique_ptr<CURLM, CurlMultiDeleter>;
using CurlShare = std::unique_ptr<CURLSH, CurlShareDeleter>;
using CurlSlist = std::unique_ptr<curl_slist, CurlSlistDeleter>;

// libcurl's process-wide set-up, done once before the first handle is made.
void EnsureCurlReady();

// A new easy handle (after EnsureCurlReady); never null unless out of memory.
CurlEasy NewCurlEasy();

}  // namespace tollimar
