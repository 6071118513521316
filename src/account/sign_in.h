#pragma once

// Signing in to the video site and confirming the viewer's age. Both post
// the site's forms with a client attached to the cookie store that is to
// hold the result, and decide by the cookies the site set. They run on the
// caller's thread (the task runner's worker, or the thread of a manager);
// a store is used by one such caller at a time.

#include <QString>

#include <stop_token>

namespace tollimar {
class CookieStore;
class HttpClient;
}

namespace tollimar::account {

// True when the client's cookie store holds a LOGIN_INFO cookie (any letter
// case) after the sign-in post. The caller empties or freshly creates the
// store first. A client without a cookie store cannot sign in.
bool YouTubeSignIn(HttpClient& client, const QString& userName, const QString& password);

// Posts the age confirmation for the video of a watch address. Without a
// video id ("v=") nothing is sent and the result is false; otherwise true
// when the store then holds an IS_ADULT cookie.
bool YouTubeConfirmAge(HttpClient& client, const QString& watchAddress);

// The sign-in of a manager, a command or a job: empties the store and signs
// it in with a short-lived client whose transfer ends, failing, once `stop`
// is requested.
bool SignInStore(CookieStore& store, const QString& userName, const QString& password, std::stop_token stop = {});

// The sign-in before a video page is read: SignInStore, then the age
// confirmation for the page with a second client on the store (the site may
// not ask, so its result does not matter). False when the sign-in failed.
bool SignInForVideoPage(CookieStore& store, const QString& userName, const QString& password,
                        const QString& pageAddress, std::stop_token stop = {});

}  // namespace tollimar::account
