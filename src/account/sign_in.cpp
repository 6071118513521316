/*
 * Signs a cookie store in to the video site and confirms the viewer's age, judging each post only
 * by whether a named cookie is in the store afterwards. PostAndCheckCookie does the shared work.
 * SignInStore clears the store and posts with a short-lived client bound to it and to the stop
 * token. SignInForVideoPage runs SignInStore, then the age post with a second client on the same
 * store.
 */
#include "account/sign_in.h"

#include "account/account_forms.h"
#include "account/page_scraping.h"
#include "account/site_addresses.h"
#include "sites/cookie_store.h"
#include "sites/http_client.h"
#include "sites/http_transfer.h"

#include <QBuffer>

namespace tollimar::account {
namespace {

const QString kFormContentType = QStringLiteral("application/x-www-form-urlencoded");

// Posts a form whose answer is judged by the cookies it sets: any error of
// the post itself (a redirect the client does not follow, among others) is
// left to that judgement.
bool PostAndCheckCookie(HttpClient& client, const QString& address, const QByteArray& body, const QString& cookie) {
  // The request is prepared before each post. The answer body is collected in a memory buffer and
  // never read.
  PrepareAccountRequest(client, kFormContentType);
  QBuffer response;
  response.open(QIODevice::WriteOnly);
  client.Post(address, body, response);
  // The client is disconnected before the check, which only needs the cookie store.
  client.Disconnect();
  // A client without a cookie manager always gives false.
  return client.CookieManager && client.CookieManager->HasCookie(cookie);
}

}  // namespace

bool YouTubeSignIn(HttpClient& client, const QString& userName, const QString& password) {
  return PostAndCheckCookie(client, SignInAddress(), SignInFormBody(userName, password),
                            QStringLiteral("LOGIN_INFO"));
}

bool YouTubeConfirmAge(HttpClient& client, const QString& watchAddress) {
  static const QRegularExpression videoIdPattern = PageRegex(QStringLiteral(R"re(watch.*?v=(\w+))re"));
  // For example, ".../watch?v=abc_12&x=1" gives "abc_12", because \w stops at "&".
  const QString videoId = FirstGroup(watchAddress, videoIdPattern);
  if (videoId.isEmpty()) return false;
  return PostAndCheckCookie(client, AgeConfirmAddress(videoId), AgeConfirmFormBody(videoId),
                            QStringLiteral("IS_ADULT"));
}

bool SignInStore(CookieStore& store, const QString& userName, const QString& password, std::stop_token stop) {
  store.Clear();
  HttpClient client;
  client.CookieManager = &store;
  client.Cancel = std::move(stop);
  return YouTubeSignIn(client, userName, password);
}

bool SignInForVideoPage(CookieStore& store, const QString& userName, const QString& password,
                        const QString& pageAddress, std::stop_token stop) {
  if (!SignInStore(store, userName, password, stop)) return false;
  HttpClient ageClient;
  ageClient.CookieManager = &store;
  ageClient.Cancel = std::move(stop);
  // The result is ignored, so the outcome depends on the sign-in alone.
  YouTubeConfirmAge(ageClient, pageAddress);
  return true;
}

}  // namespace tollimar::account
