#pragma once

#include <QIODevice>
#include <QString>

namespace tollimar {

class HttpClient;

// The user agent of every page, thumbnail and video fetch.
extern const QString PageUserAgent;
// The user agent of every request that posts an account form.
extern const QString AccountUserAgent;

// Fetches `address` into `buffer` (a sink open for writing: a QBuffer for
// pages and pictures, a QFile for media). Only "http://" addresses, in any
// letter case, are fetched; anything else returns false without a request.
// The address goes out in its RequestAddress form (spaces and letters beyond
// ASCII percent-encoded).
//
// `client` may be null: a client that follows redirects itself, with the
// PageReadTimeout, is then made for the call. A caller's client gets PageUserAgent, the form content type
// and the language "en", and keeps them afterwards. A redirect the client does
// not follow is fetched from its target by a temporary client that copies the
// caller's HandleRedirects, ReadTimeout, Cancel and progress events but not
// its cookie store;
// `buffer` is emptied first. A chain of more than HttpClient::MaxRedirects
// Location answers ends false. With `registerForAbort` the client in use is in
// ActiveTransfers while it runs, so AbortAllTransfers ends it with false.
// After a failure `buffer` keeps whatever was read before it.
bool HttpGetToStream(HttpClient* client, const QString& address, QIODevice& buffer,
                     bool registerForAbort);

// How long a page or picture fetch waits for the next byte before it fails,
// in milliseconds (60 seconds unless set). The clients of page fetches take
// it as their ReadTimeout, and so does the client HttpGetToStream makes when
// it is given none. Media downloads wait as long as their owner lets them.
int PageReadTimeout();
void SetPageReadTimeout(int milliseconds);

// The simpler fetch of the update check: the client (the caller's or one made
// here) follows redirects itself, and a Location it could not follow is
// fetched with the same client. Only "http://" addresses are fetched.
bool HttpGetFollow(HttpClient* client, const QString& address, QIODevice& buffer);

// Which of the account request settings a request takes.
enum class AccountRequestSettings {
  All,                          // cookies on, language "en"
  WithoutCookiesAndLanguage,    // the upload post and the video-info post
};

// The common preparation of every account request: closes the connection,
// resets the request fields, turns redirect following off, sets a read
// time-out of 30 minutes, AccountUserAgent and `contentType`; with All also
// cookies on and the language "en".
void PrepareAccountRequest(HttpClient& client, const QString& contentType,
                           AccountRequestSettings settings = AccountRequestSettings::All);

// Empties a transfer sink: a QBuffer or a file is truncated, any other
// random-access device is rewound. False for a device that cannot be emptied.
bool EmptySink(QIODevice& sink);

}  // namespace tollimar
