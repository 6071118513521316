/*
 * Checks that CookieStore finds a cookie by name in any letter case, returning its value and
 * domain, and that Clear empties the whole store.
 */
#include "sites/cookie_store.h"

#include "support/test_printers.h"

#include <gtest/gtest.h>

namespace tollimar {
namespace {

TEST(CookieStore, FindsACookieByNameWithoutRegardToCase) {
  CookieStore store;
  store.AddCookie("www.youtube.com", "login_info", "abc");
  // The cookie is added as login_info and looked up as LOGIN_INFO, while a name never added
  // reports absent.
  ASSERT_TRUE(store.FindCookie("LOGIN_INFO").has_value());
  EXPECT_EQ(store.FindCookie("LOGIN_INFO")->value, "abc");
  EXPECT_EQ(store.FindCookie("LOGIN_INFO")->domain, "www.youtube.com");
  EXPECT_FALSE(store.HasCookie("IS_ADULT"));
}

TEST(CookieStore, ClearForgetsEveryCookie) {
  CookieStore store;
  store.AddCookie("www.youtube.com", "a", "1");
  store.AddCookie("video.google.com", "b", "2");
  ASSERT_EQ(store.Cookies().size(), 2);
  store.Clear();
  EXPECT_TRUE(store.Cookies().isEmpty());
}

}  // namespace
}  // namespace tollimar
