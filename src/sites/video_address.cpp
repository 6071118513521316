#include "sites/video_address.h"

#include "sites/page_scraping.h"

#include <QRegularExpression>

namespace tollimar::sites {
namespace {

// White space is a possibly empty run of spaces, tabs and line breaks; a
// path separator is "/" or "\"; an id is a run of ASCII word characters.
constexpr char kSpace[] = "[ \\t\\r\\n]*";
constexpr char kSlash[] = "[/\\\\]";
constexpr char kWord[] = "[A-Za-z0-9_]+";

QString Pattern(std::initializer_list<const char*> parts) {
  QString pattern;
  for (const char* part : parts) pattern += QLatin1String(part);
  return pattern;
}

// Every address pattern is "http", any characters, then a fixed tail that
// starts at a domain name. The leftmost "http" decides where a match may
// start: a tail found after it is found after every later "http" too. So
// instead of letting the engine retry every "http" of a long text, the tail
// is searched once from after the first "http".
qsizetype TailSearchStart(const QString& text) {
  const qsizetype http = text.indexOf(QLatin1String("http"), 0, Qt::CaseInsensitive);
  return http < 0 ? -1 : http + 4;
}

// "http", the shortest run of any characters, then the tail: the first tail.
QString IdAfterShortestRun(const QString& text, const QRegularExpression& tail) {
  const qsizetype start = TailSearchStart(text);
  if (start < 0) return {};
  return tail.match(text, start).captured(1);
}

// "http", the longest run of any characters, then the tail: the last tail.
QString IdAfterLongestRun(const QString& text, const QRegularExpression& tail) {
  const qsizetype start = TailSearchStart(text);
  if (start < 0) return {};
  QString id;
  QRegularExpressionMatchIterator it = tail.globalMatch(text, start);
  while (it.hasNext()) id = it.next().captured(1);
  return id;
}

const QRegularExpression& YouTubeWatchTail() {
  static const QRegularExpression regex = BuildPageRegex(Pattern(
      {"\\.youtube\\.com", kSpace, kSlash, kSpace, "watch\\?", kSpace, "v", kSpace, "=", kSpace, "(", kWord, ")"}));
  return regex;
}

const QRegularExpression& YouTubeEmbedTail() {
  static const QRegularExpression regex = BuildPageRegex(
      Pattern({"\\.youtube\\.com", kSpace, kSlash, kSpace, "v", kSpace, kSlash, kSpace, "(", kWord, ")"}));
  return regex;
}

// The dot inside the domain name matches any character, as it always has.
const QRegularExpression& GoogleVideoTail() {
  static const QRegularExpression regex = BuildPageRegex(Pattern(
      {"\\.google.com", kSpace, kSlash, kSpace, "videoplay\\?", kSpace, "docid", kSpace, "=", kSpace, "(", kWord, ")"}));
  return regex;
}

const QRegularExpression& YahooVideoTail() {
  static const QRegularExpression regex = BuildPageRegex(Pattern(
      {"\\.yahoo\\.com", kSpace, kSlash, kSpace, "watch", kSpace, kSlash, kWord, kSpace, kSlash, kSpace, "(", kWord,
       ")"}));
  return regex;
}

bool IsTrimmed(QChar c) { return c.unicode() <= 0x20 || c.isSpace() || c.category() == QChar::Other_Control; }

// White space and control characters removed at both ends.
QString TrimControls(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && IsTrimmed(text[begin])) ++begin;
  while (end > begin && IsTrimmed(text[end - 1])) --end;
  return text.mid(begin, end - begin);
}

// File names on this system hold at most 255 bytes.
constexpr qsizetype kMaxFileNameBytes = 255;

// The longest start of `name` whose UTF-8 form fits in `maxBytes`, never
// cutting a character (or a surrogate pair) in two.
QString FitUtf8(const QString& name, qsizetype maxBytes) {
  qsizetype bytes = 0;
  qsizetype i = 0;
  while (i < name.size()) {
    const bool pair = name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate();
    const qsizetype length = pair ? 2 : 1;
    const qsizetype size = name.mid(i, length).toUtf8().size();
    if (bytes + size > maxBytes) break;
    bytes += size;
    i += length;
  }
  return name.left(i);
}

VideoAddressInfo ServiceInfo(VideoSiteKind kind, const QString& id, const char* prefix, const char* display) {
  return {kind, id, QLatin1String(prefix) + id + QLatin1String(".flv"), QStringLiteral(".flv"), true,
          QLatin1String(display)};
}

}  // namespace

QString VideoSiteKindName(VideoSiteKind kind) {
  switch (kind) {
    case VideoSiteKind::vsYouTube: return QStringLiteral("vsYouTube");
    case VideoSiteKind::vsGoogleVideo: return QStringLiteral("vsGoogleVideo");
    case VideoSiteKind::vsYahooVideo: return QStringLiteral("vsYahooVideo");
    case VideoSiteKind::vsOtherSite: return QStringLiteral("vsOtherSite");
    case VideoSiteKind::vsOtherFile: return QStringLiteral("vsOtherFile");
    case VideoSiteKind::vsEmpty: return QStringLiteral("vsEmpty");
  }
  return {};
}

const QStringList& KnownVideoExtensions() {
  static const QStringList extensions{
      QStringLiteral(".AVI"), QStringLiteral(".MP4"),  QStringLiteral(".MPG"), QStringLiteral(".RMVB"),
      QStringLiteral(".RM"),  QStringLiteral(".ASF"),  QStringLiteral(".MPEG"), QStringLiteral(".FLV"),
      QStringLiteral(".OGG"), QStringLiteral(".MOV"),  QStringLiteral(".WMV")};
  return extensions;
}

QString GetYouTubeVideoId(const QString& address) {
  const QString id = IdAfterShortestRun(address, YouTubeWatchTail());
  return id.isEmpty() ? IdAfterShortestRun(address, YouTubeEmbedTail()) : id;
}

QString GetGoogleVideoId(const QString& address) { return IdAfterLongestRun(address, GoogleVideoTail()); }

QString GetYahooVideoId(const QString& address) { return IdAfterShortestRun(address, YahooVideoTail()); }

QString FileNameFromAddress(const QString& address) {
  QString name = TrimControls(address);
  for (const QChar c : {u'|', u'"', u'?', u'*', u'<', u'>', u':'}) name.replace(c, u'_');
  name.replace(u'/', u'\\');
  name.replace(u' ', u'_');
  return name.mid(name.lastIndexOf(u'\\') + 1);
}

QString FileExtension(const QString& fileName) {
  const qsizetype dot = fileName.lastIndexOf(u'.');
  return dot < 0 ? QString() : fileName.mid(dot);
}

VideoAddressInfo ClassifyVideoAddress(const QString& address) {
  if (const QString id = GetYouTubeVideoId(address); !id.isEmpty())
    return ServiceInfo(VideoSiteKind::vsYouTube, id, "yt_", "File is video from Youtube");
  if (const QString id = GetGoogleVideoId(address); !id.isEmpty())
    return ServiceInfo(VideoSiteKind::vsGoogleVideo, id, "gl_", "File is video from google");
  if (const QString id = GetYahooVideoId(address); !id.isEmpty())
    return ServiceInfo(VideoSiteKind::vsYahooVideo, id, "yh_", "File is video from yahoo");

  const QString name = FileNameFromAddress(address);
  if (name.isEmpty()) return {VideoSiteKind::vsEmpty, {}, {}, {}, false, QStringLiteral("...")};
  const QString extension = FileExtension(name);
  if (KnownVideoExtensions().contains(extension.toUpper()))
    return {VideoSiteKind::vsOtherSite, {}, name, extension.toLower(), true,
            QStringLiteral("File is video from other site")};
  return {VideoSiteKind::vsOtherFile, {}, name, extension.toLower(), false, QStringLiteral("File is unknown")};
}

QString FileNameFromTitle(const QString& title, const QString& videoId, const QString& folder) {
  QString name = TrimControls(title);
  if (name.isEmpty()) return folder + QLatin1String("yt_") + videoId + QLatin1String(".flv");
  // Line breaks and every other control character (a NUL or a tab cannot be
  // trusted in a file name) become "_", with the characters a path or a
  // shell gives meaning to.
  for (QChar& c : name) {
    const bool control = c.unicode() < 0x20 || c.unicode() == 0x7f;
    if (control || QStringView(u"|\"?*<>:/\\ ").contains(c)) c = u'_';
  }
  return folder + FitUtf8(name, kMaxFileNameBytes - 4) + QLatin1String(".flv");
}

}  // namespace tollimar::sites
