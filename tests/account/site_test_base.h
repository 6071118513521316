#pragma once

// The fake video site for the account client's tests: requests to
// www.youtube.com and uploads.youtube.com reach it through http_proxy.

#include "account/sign_in.h"
#include "fixtures/fake_site/fake_site.h"
#include "sites/cookie_store.h"
#include "sites/http_client.h"

#include <gtest/gtest.h>

namespace tollimar::account::test {

using tollimar::test::FakeResponse;
using tollimar::test::FakeSite;
using tollimar::test::RecordedRequest;

inline const QString kMainHost = QStringLiteral("www.youtube.com");
inline const QString kUploadHost = QStringLiteral("uploads.youtube.com");

class SiteTest : public ::testing::Test {
 protected:
  // A client attached to the test's cookie store.
  HttpClient& Client() {
    client_.CookieManager = &store_;
    return client_;
  }
  // Signs the store in as the site does: LOGIN_INFO for the whole domain.
  void SignedIn() {
    site_.Serve(kMainHost, "/signup",
                FakeResponse::Redirect("/index", 303).WithCookie("LOGIN_INFO=signed-in; path=/; domain=.youtube.com"));
    ASSERT_TRUE(YouTubeSignIn(Client(), QStringLiteral("joe"), QStringLiteral("pw")));
    site_.ClearRequests();
  }

  FakeSite site_;
  tollimar::test::ProxyThroughFakeSite proxy_{site_};
  CookieStore store_;

 private:
  HttpClient client_;
};

}  // namespace tollimar::account::test
