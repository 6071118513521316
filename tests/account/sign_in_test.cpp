/*
 * Drives account sign-in, age confirmation and page-token reading against the fake site that
 * SiteTest provides, and checks the requests they send. Each test serves canned answers on the
 * main host and calls one function through Client(), which shares store_ as its cookie store. It
 * then inspects the requests site_ recorded. Sign-in succeeds when the answer sets LOGIN_INFO, in
 * any letter case. Tests that need a signed-in store call SignedIn() first, which also clears its
 * own requests so later counts start at zero.
 */
#include "account/sign_in.h"

#include "account/page_tokens.h"
#include "site_test_base.h"
#include "sites/http_transfer.h"

namespace tollimar::account {
namespace {

using namespace test;

class SignIn : public SiteTest {};

// The username and password hold &, = and a space so each encoding can be seen: & becomes %26, =
// becomes %3D and a space becomes %20. The field order, the empty action_login and session_token,
// and next=%2Findex are all fixed by the expected body, whatever the redirect points to.
TEST_F(SignIn, PostsTheFormInTheSitesOrderWithTypedValuesEncoded) {
  site_.Serve(kMainHost, "/signup", FakeResponse::Redirect("http://www.youtube.com/index", 303)
                                        .WithCookie("LOGIN_INFO=abc; path=/; domain=.youtube.com"));
  // A 303 that sets LOGIN_INFO is enough for success; the client does not need to reach the
  // redirect target.
  EXPECT_TRUE(YouTubeSignIn(Client(), QStringLiteral("jo&e"), QStringLiteral("p=w&x y")));
  const auto requests = site_.Requests();
  ASSERT_EQ(requests.size(), 1);  // the redirect is not followed
  const RecordedRequest& post = requests[0];
  EXPECT_EQ(post.method, "POST");
  EXPECT_EQ(post.url, QStringLiteral("http://www.youtube.com/signup?next=/"));
  EXPECT_EQ(post.body,
            "current_form=loginForm&next=%2Findex&username=jo%26e&password=p%3Dw%26x%20y&action_login=&session_token=");
  // The body goes as a URL-encoded form, with the account User-Agent byte for byte and the
  // language fixed to en.
  EXPECT_EQ(post.Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(post.Header("User-Agent"), AccountUserAgent.toUtf8());
  EXPECT_EQ(post.Header("Accept-Language"), "en");
}

// A 200 page and a 303 both count when they set the cookie, so the status code alone does not
// decide; an unrelated cookie or an error page gives false.
TEST_F(SignIn, TheSignInCookieDecidesInAnyLetterCase) {
  const struct {
    const char* name;
    FakeResponse answer;
    bool signedIn;
  } cases[] = {
      {"upper case", FakeResponse::Page("welcome").WithCookie("LOGIN_INFO=a; path=/"), true},
      {"lower case", FakeResponse::Redirect("/index", 303).WithCookie("login_info=a; path=/"), true},
      {"other cookie", FakeResponse::Page("wrong password").WithCookie("PREF=a; path=/"), false},
      {"error page", FakeResponse::Status(500, "down"), false},
  };
  for (const auto& c : cases) {
    // Clearing the store keeps a LOGIN_INFO from an earlier case from making a later case pass.
    store_.Clear();
    site_.Serve(kMainHost, "/signup", c.answer);
    EXPECT_EQ(YouTubeSignIn(Client(), QStringLiteral("joe"), QStringLiteral("pw")), c.signedIn) << c.name;
  }
}

TEST_F(SignIn, WithoutTheSiteItFails) {
  // Port 1 on the loopback address has no listener, so the call must fail and return false. The
  // proxy is pointed back at the fake site afterwards, because the fixture reaches the site
  // through http_proxy.
  qputenv("http_proxy", "http://127.0.0.1:1");  // nothing listens there
  EXPECT_FALSE(YouTubeSignIn(Client(), QStringLiteral("joe"), QStringLiteral("pw")));
  qputenv("http_proxy", site_.ProxyAddress().toUtf8());
}

// The id comes from the v parameter even when it is not first, and the other parameters are
// dropped. For example, watch?feature=x&v=abc_1&fmt=18 gives next_url=/watch?v=abc_1, unencoded in
// the query and percent-encoded in the body. The session token is a fixed value rather than one
// read from a page, and the signed-in cookie travels with the post.
TEST_F(SignIn, AgeConfirmationSendsTheVideoAndTheFixedToken) {
  SignedIn();
  site_.Serve(kMainHost, "/verify_age", FakeResponse::Redirect("/watch?v=abc_1", 303).WithCookie("is_adult=1; path=/"));
  EXPECT_TRUE(YouTubeConfirmAge(Client(), QStringLiteral("http://www.youtube.com/watch?feature=x&v=abc_1&fmt=18")));
  const auto requests = site_.RequestsTo(kMainHost, "/verify_age");
  ASSERT_EQ(requests.size(), 1);
  EXPECT_EQ(requests[0].url, QStringLiteral("http://www.youtube.com/verify_age?next_url=/watch?v=abc_1"));
  EXPECT_EQ(requests[0].body,
            "next_url=%2Fwatch%3Fv%3Dabc_1&action_confirm=Confirm+Birth+Date&session_token="
            "Fv4EjW2oTf6UdG_3wXv6Ov9Dv9cCiQxImGoTrIhTmM%3D%3D");
  EXPECT_EQ(requests[0].Cookie("LOGIN_INFO"), "signed-in");
}

TEST_F(SignIn, AgeConfirmationWithoutAVideoIdSendsNothing) {
  // None of these yields a video id: there is no v parameter, the id sits in the path, v is on
  // another page, or the address is empty. The site must see no request at all.
  for (const char* address : {"http://www.youtube.com/watch?feature=x", "http://www.youtube.com/v/abc",
                              "http://www.youtube.com/results?v=abc", ""}) {
    EXPECT_FALSE(YouTubeConfirmAge(Client(), QString::fromLatin1(address))) << address;
  }
  EXPECT_EQ(site_.RequestCount(), 0);
}

TEST_F(SignIn, AgeConfirmationWithoutTheAdultCookieIsFalse) {
  // Without SignedIn the post is still sent exactly once; a page that sets no is_adult cookie
  // makes the result false.
  site_.Serve(kMainHost, "/verify_age", FakeResponse::Page("sorry"));
  EXPECT_FALSE(YouTubeConfirmAge(Client(), QStringLiteral("http://www.youtube.com/watch?v=abc")));
  EXPECT_EQ(site_.RequestCount(), 1);
}

// The page hides one token inside an HTML comment and assigns gXSRF_token twice. The reader must
// skip the commented one and take the last assignment, two==. Values come back as written, so
// sess%3D stays percent-encoded, and a redirect from /moved is followed to the same page.
TEST_F(SignIn, PageTokensAreReadFromTheFetchedPage) {
  SignedIn();
  site_.Serve(kMainHost, "/my_videos_upload",
              FakeResponse::Page("<!-- gXSRF_token = 'hidden'; -->\n"
                                 "<input type=\"hidden\" name=\"upload_key\" value=\"KEY-1\">\n"
                                 "gXSRF_token = 'one='; gXSRF_token = 'two==';\n"
                                 "<input name=\"session_token\" value=\"sess%3D\">"));
  site_.Serve(kMainHost, "/moved", FakeResponse::Redirect("http://www.youtube.com/my_videos_upload"));
  const QString page = QStringLiteral("http://www.youtube.com/my_videos_upload");
  EXPECT_EQ(GetUploadKey(Client(), page), QStringLiteral("KEY-1"));
  EXPECT_EQ(GetXsrfToken(Client(), page), QStringLiteral("two=="));
  EXPECT_EQ(GetSessionToken(Client(), page), QStringLiteral("sess%3D"));
  EXPECT_EQ(GetUploadKey(Client(), QStringLiteral("http://www.youtube.com/moved")), QStringLiteral("KEY-1"));
  EXPECT_EQ(site_.RequestsTo(kMainHost, "/my_videos_upload")[0].Cookie("LOGIN_INFO"), "signed-in");

  // An empty address sends nothing. An unserved path costs one request and yields empty, so the
  // count rises by exactly one.
  const int before = site_.RequestCount();
  EXPECT_TRUE(GetUploadKey(Client(), QString()).isEmpty());
  EXPECT_TRUE(GetUploadKey(Client(), QStringLiteral("http://www.youtube.com/missing")).isEmpty());
  EXPECT_EQ(site_.RequestCount(), before + 1);
}

}  // namespace
}  // namespace tollimar::account
