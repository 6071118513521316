#pragma once

// One-time values of the site's forms, read from a freshly fetched page.
// The client is attached to the signed-in cookie store; the page fetch sets
// the page user agent on it and follows a redirect itself (see
// HttpGetToStream).

#include "account/page_scan.h"

#include <QString>

namespace tollimar {
class HttpClient;
}

namespace tollimar::account {

// Group 1 of the match at `index` (from 0) of the pattern in the fetched
// page, comments removed; empty for an empty address, a failed fetch, an
// empty page or fewer matches.
QString ScrapePageValue(HttpClient& client, const QString& address, const LazyGroupPattern& pattern, int index);

QString GetUploadKey(HttpClient& client, const QString& address);
// The second gXSRF_token assignment of the page.
QString GetXsrfToken(HttpClient& client, const QString& address);
QString GetSessionToken(HttpClient& client, const QString& address);

}  // namespace tollimar::account
