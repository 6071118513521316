/*
 * Keeps the three token patterns as function-local statics, each compiled once with the page
 * options, and reads each token as the group of the match at a fixed index in the page.
 */
#include "account/page_scraping.h"

namespace tollimar::account {

const QRegularExpression& UploadKeyRegex() {
  static const QRegularExpression regex = PageRegex(QStringLiteral(R"re("upload_key"\s*value\s*=\s*"(.*?)")re"));
  return regex;
}

const QRegularExpression& XsrfTokenRegex() {
  static const QRegularExpression regex = PageRegex(QStringLiteral(R"re(\s*gXSRF_token\s*=\s*'(.+?)'\s*;)re"));
  return regex;
}

const QRegularExpression& SessionTokenRegex() {
  static const QRegularExpression regex = PageRegex(QStringLiteral(R"re(session_token.*?value="(.*?)")re"));
  return regex;
}

QString UploadKeyFromPage(const QString& page) { return ScrapeValueFromPage(page, UploadKeyRegex(), 0); }

// Index 1 passes over the first assignment, so a page with only one gives an empty string.
QString XsrfTokenFromPage(const QString& page) { return ScrapeValueFromPage(page, XsrfTokenRegex(), 1); }

QString SessionTokenFromPage(const QString& page) { return ScrapeValueFromPage(page, SessionTokenRegex(), 0); }

}  // namespace tollimar::account
