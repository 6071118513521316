#include "search/result_page_parser.h"

#include "sites/page_scraping.h"
#include "sites/video_site_hosts.h"

#include <QRegularExpression>

namespace tollimar::search {
namespace {

// Each item pattern is a chain of "the nearest X after the previous part".
// The parts are atomic: the nearest X is the only one ever tried, which
// gives the same items as trying the later ones (a later X can only leave
// less text for the rest) without the search blowing up on a page where a
// part is missing.
const QRegularExpression& YouTubeItemRegex() {
  static const QRegularExpression regex = sites::PageRegex(QStringLiteral(
      R"re(video-entry(?>.*?watch\?v=)([^"]*)")re"
      R"re((?>.*?"(http://i[^"]*\.jpg)"))re"
      R"re((?>.*?video-long-title)(?>.*?title=")([^"]*)")re"
      R"re((?>.*?video-description">)\s*([^<]*)<)re"));
  return regex;
}

// A key of the second site's script data: the nearest key name, perhaps its
// closing quote, optional white space, ":", optional white space, and the
// value in double quotes as the group.
QString YahooKeyPart(QLatin1String name) {
  return QStringLiteral("(?>.*?") + name + QStringLiteral(R"re("?\s*:\s*")([^"]*)")re");
}

const QRegularExpression& YahooItemRegex() {
  static const QRegularExpression regex = sites::PageRegex(
      QStringLiteral("\\{") + YahooKeyPart(QLatin1String("VideoID")) + YahooKeyPart(QLatin1String("originalTitle")) +
      YahooKeyPart(QLatin1String("originalDescription")) + YahooKeyPart(QLatin1String("ObjectUrl")) +
      YahooKeyPart(QLatin1String("ThumbnailURL")));
  return regex;
}

// The text with any lone surrogate replaced, so the pattern engine may skip
// its own check of the text.
QString ValidUtf16(const QString& text) {
  return QStringView(text).isValidUtf16() ? text : QString::fromUtf8(text.toUtf8());
}

// Every match of an item pattern, at most `limit` (0 = all). A match can only
// start at `start`, the pattern's fixed first text; when the chain fails from
// the nearest such start it fails from every later one, so the walk ends
// there instead of retrying each later start.
template <typename MakeItem>
RWebVideoItemList MatchItems(const QString& page, const QRegularExpression& regex, QLatin1String start, int limit,
                             MakeItem makeItem) {
  RWebVideoItemList items;
  const QString text = ValidUtf16(sites::StripHtmlComments(page));
  // The text is checked once above; checking it again on every match would
  // read the whole page once per item.
  constexpr QRegularExpression::MatchOptions kOptions =
      QRegularExpression::AnchorAtOffsetMatchOption | QRegularExpression::DontCheckSubjectStringMatchOption;
  qsizetype offset = 0;
  while (limit == 0 || items.size() < limit) {
    const qsizetype at = text.indexOf(start, offset, Qt::CaseInsensitive);
    if (at < 0) break;
    const QRegularExpressionMatch match = regex.match(text, at, QRegularExpression::NormalMatch, kOptions);
    if (!match.hasMatch()) break;
    items.append(makeItem(match));
    offset = match.capturedEnd(0);
  }
  return items;
}

QString WithoutBackslashes(QString text) { return text.remove(u'\\'); }

}  // namespace

QString YouTubeWatchPage(const QString& vid) {
  return QLatin1String(sites::YouTubeRoot) + QLatin1String("/watch?v=") + vid;
}

RWebVideoItemList ParseYouTubeResultPage(const QString& page) {
  return MatchItems(page, YouTubeItemRegex(), QLatin1String("video-entry"), 0,
                    [](const QRegularExpressionMatch& match) {
                      RWebVideoItem item;
                      item.vid = match.captured(1);
                      item.imgurl = match.captured(2);
                      item.Title = match.captured(3);
                      item.Description = match.captured(4);
                      item.fileurl = YouTubeWatchPage(item.vid);
                      item.sitetype = QStringLiteral("youtube");
                      return item;
                    });
}

RWebVideoItemList ParseYahooResultPage(const QString& page) {
  return MatchItems(page, YahooItemRegex(), QLatin1String("{"), kYahooItemsPerPage,
                    [](const QRegularExpressionMatch& match) {
                      RWebVideoItem item;
                      item.vid = match.captured(1);
                      item.Title = match.captured(2);
                      item.Description = match.captured(3);
                      item.fileurl = WithoutBackslashes(match.captured(4));
                      item.imgurl = WithoutBackslashes(match.captured(5));
                      item.sitetype = QStringLiteral("yahoo");
                      return item;
                    });
}

bool IsYouTubeNoResultsPage(const QString& page) {
  static const QRegularExpression regex = sites::PageRegex(QStringLiteral(R"re(No\s*videos\s*found\s*for\s*)re"));
  return regex.match(page).hasMatch();
}

bool IsYahooNoResultsPage(const QString& page) {
  return page.contains(QLatin1String("We did not find results for"), Qt::CaseInsensitive);
}

QByteArray EncodeSearchQuery(const QString& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  QByteArray encoded;
  for (const char c : text.toUtf8()) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == ' ') {
      encoded += '+';
    } else if (byte >= 128 || byte < 0x20 || byte == 0x7f || QByteArrayView("+()[]&%#\"<>\\^`{|}").contains(c)) {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0x0f];
    } else {
      encoded += c;
    }
  }
  return encoded;
}

}  // namespace tollimar::search
