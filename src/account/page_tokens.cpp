/*
 * Fetches a page into a memory buffer with the given client and hands the UTF-8 text to the page
 * value reader. The three getters differ only in the pattern and the match index they pass.
 */
#include "account/page_tokens.h"

#include "account/page_scraping.h"
#include "sites/http_transfer.h"

#include <QBuffer>

namespace tollimar::account {

QString ScrapePageValue(HttpClient& client, const QString& address, const LazyGroupPattern& pattern, int index) {
  if (address.isEmpty()) return QString();
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  // An empty body is treated like a failed fetch and gives empty without any scan.
  if (!HttpGetToStream(&client, address, buffer, false) || buffer.data().isEmpty()) return QString();
  return ScrapeValueFromPage(QString::fromUtf8(buffer.data()), pattern, index);
}

QString GetUploadKey(HttpClient& client, const QString& address) {
  return ScrapePageValue(client, address, UploadKeyPattern(), 0);
}

QString GetXsrfToken(HttpClient& client, const QString& address) {
  return ScrapePageValue(client, address, XsrfTokenPattern(), 1);
}

QString GetSessionToken(HttpClient& client, const QString& address) {
  return ScrapePageValue(client, address, SessionTokenPattern(), 0);
}

}  // namespace tollimar::account
