#include "account/page_scraping.h"

namespace tollimar::account {

QString ScrapeValueFromPage(const QString& page, const LazyGroupPattern& pattern, int index) {
  if (index < 0) return QString();
  const QString prepared = PreparedPage(page);
  qsizetype from = 0;
  for (int i = 0;; ++i) {
    const auto match = NextGroupMatch(prepared, pattern, from);
    if (!match) return QString();
    if (i == index) return match->group(prepared);
    from = match->end;
  }
}

// "upload_key"\s*value\s*=\s*"(.*?)"
const LazyGroupPattern& UploadKeyPattern() {
  static const LazyGroupPattern pattern{PageRegex(QStringLiteral(R"re("upload_key"\s*value\s*=\s*")re")), {},
                                        PageRegex(QStringLiteral("\""))};
  return pattern;
}

// \s*gXSRF_token\s*=\s*'(.+?)'\s*;
const LazyGroupPattern& XsrfTokenPattern() {
  static const LazyGroupPattern pattern{PageRegex(QStringLiteral(R"re(gXSRF_token\s*=\s*')re")), {},
                                        PageRegex(QStringLiteral(R"re('\s*;)re")), 1};
  return pattern;
}

// session_token.*?value="(.*?)"
const LazyGroupPattern& SessionTokenPattern() {
  static const LazyGroupPattern pattern{PageRegex(QStringLiteral("session_token")),
                                        {PageRegex(QStringLiteral("value=\""))}, PageRegex(QStringLiteral("\""))};
  return pattern;
}

QString UploadKeyFromPage(const QString& page) { return ScrapeValueFromPage(page, UploadKeyPattern(), 0); }

QString XsrfTokenFromPage(const QString& page) { return ScrapeValueFromPage(page, XsrfTokenPattern(), 1); }

QString SessionTokenFromPage(const QString& page) { return ScrapeValueFromPage(page, SessionTokenPattern(), 0); }

}  // namespace tollimar::account
