/*
 * Resolves a task's text to a media address by telling embed code from page addresses and
 * dispatching on the site the text mentions. Page resolvers fetch with FetchPage, which checks the
 * abort callback first and returns empty bytes on any failure. They then cut values out of the
 * page with plain substring searches. Google pages lead to a YouTube watch page, and embed code
 * leads to a watch page or a Yahoo playlist. Yahoo playlists are read in a chain guarded by a set
 * of seen addresses and a count.
 */
#include "sites/link_resolution.h"

#include "sites/http_transfer.h"
#include "sites/video_site_hosts.h"
#include "sites/yahoo_playlist.h"

#include <QBuffer>
#include <QSet>

#include <optional>

namespace tollimar::sites {
namespace {

// The body of a page, or empty bytes when the fetch failed, was aborted or
// was not asked for.
QByteArray FetchPage(HttpClient* client, const QString& address, const ResolveAbortCheck& aborted) {
  // Checked once per fetch, so an abort raised during a fetch takes effect at the next one.
  if (aborted && aborted()) return {};
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  // Registered for abort; a null client makes HttpGetToStream use one of its own.
  if (!HttpGetToStream(client, address, buffer, true)) return {};
  return buffer.data();
}

// The text after the first `marker` up to the next `end`; nothing when either
// is missing. Letter case counts.
std::optional<QString> TextAfter(const QString& text, QLatin1String marker, QChar end) {
  // Only the first marker counts: in "id=42&x", marker "id=" and end '&' give "42".
  const qsizetype start = text.indexOf(marker);
  if (start < 0) return std::nullopt;
  const qsizetype from = start + marker.size();
  const qsizetype stop = text.indexOf(end, from);
  if (stop < 0) return std::nullopt;
  return text.mid(from, stop - from);
}

bool Mentions(const QString& text, const char* what) {
  return text.contains(QLatin1String(what), Qt::CaseInsensitive);
}

QString ReplaceFirst(QString text, QLatin1String what, QLatin1String with) {
  const qsizetype at = text.indexOf(what);
  // Case-sensitive, and only the first occurrence is replaced.
  return at < 0 ? text : text.replace(at, what.size(), with);
}

}  // namespace

QString YahooPlaylistAddress(const QString& nodeId) {
  return QLatin1String(YahooVideoRoot) + QLatin1String("/up/yep/process/getPlaylistFOP.php?node_id=") + nodeId;
}

QString ResolveDownloadLink(HttpClient* client, const QString& text, const ResolveAbortCheck& aborted) {
  // Both tags must be present for the text to count as embed code; this test ignores letter case,
  // as do all the site tests here.
  if (Mentions(text, "<object") && Mentions(text, "/object>")) {
    // Embed code naming both sites resolves through Yahoo alone, so the
    // YouTube page is not fetched for a result that would be dropped.
    if (Mentions(text, YahooDomain)) return ResolveEmbeddedYahoo(text, aborted);
    if (Mentions(text, YouTubeDomain)) return ResolveEmbeddedYouTube(client, text, aborted);
    return {};
  }
  // This order decides for a text naming several sites: Google before YouTube before Yahoo.
  if (Mentions(text, GoogleDomain)) return ResolveGoogleVideoPage(text, aborted);
  if (Mentions(text, YouTubeDomain)) return ResolveYouTubeWatchPage(client, text, aborted);
  if (Mentions(text, YahooDomain)) return ResolveYahooWatchPage(text, aborted);
  return text;
}

QString ResolveYouTubeWatchPage(HttpClient* client, const QString& pageAddress, const ResolveAbortCheck& aborted) {
  // An empty page means the fetch failed or was aborted, and resolution ends before any search.
  const QString page = QString::fromUtf8(FetchPage(client, pageAddress, aborted));
  if (page.isEmpty()) return {};
  const std::optional<QString> token = TextAfter(page, QLatin1String("\"t\": \""), u'"');
  const std::optional<QString> id = TextAfter(page, QLatin1String("\"video_id\": \""), u'"');
  if (!token || !id) return {};
  return QLatin1String(YouTubeRoot) + QLatin1String("/get_video?video_id=") + *id + QLatin1String("&t=") + *token;
}

QString ResolveGoogleVideoPage(const QString& pageAddress, const ResolveAbortCheck& aborted) {
  const QString page = QString::fromUtf8(FetchPage(nullptr, pageAddress, aborted));
  if (page.isEmpty()) return {};
  // The page holds the watch link with its '=' written as the escape \x3d. The link runs to the
  // next single quote and gets its '=' back before it is fetched.
  const QString escapedWatch = QLatin1String(YouTubeRoot) + QLatin1String("/watch?v\\x3d");
  const qsizetype start = page.indexOf(escapedWatch);
  if (start < 0) return {};
  const qsizetype end = page.indexOf(u'\'', start);
  if (end < 0) return {};
  const QString link = ReplaceFirst(page.mid(start, end - start), QLatin1String("?v\\x3d"), QLatin1String("?v="));
  // The watch page is fetched with a client of its own, since this resolver takes none.
  return ResolveYouTubeWatchPage(nullptr, link, aborted);
}

QString ResolveEmbeddedYouTube(HttpClient* client, const QString& embedCode, const ResolveAbortCheck& aborted) {
  const QString marker = QLatin1String("value=\"") + QLatin1String(YouTubeRoot);
  const qsizetype start = embedCode.indexOf(marker);
  if (start < 0) return {};
  // 7 is the length of value=", so the link starts at the root address.
  const qsizetype from = start + 7;  // after value="
  const qsizetype end = embedCode.indexOf(u'&', from);
  if (end < 0) return {};
  // For example, root + "/v/ID&..." is cut at the '&' and becomes root + "/watch?v=ID".
  const QString link = ReplaceFirst(embedCode.mid(from, end - from), QLatin1String("/v/"), QLatin1String("/watch?v="));
  return ResolveYouTubeWatchPage(client, link, aborted);
}

QString ResolveEmbeddedYahoo(const QString& embedCode, const ResolveAbortCheck& aborted) {
  // The first "id=" anywhere in the code, letter case counting, up to the next '&'.
  const std::optional<QString> nodeId = TextAfter(embedCode, QLatin1String("id="), u'&');
  if (!nodeId) return {};
  return ResolveYahooPlaylist(YahooPlaylistAddress(*nodeId), aborted);
}

QString ResolveYahooWatchPage(const QString& pageAddress, const ResolveAbortCheck& aborted) {
  // Only a blank address ends here; other addresses go on even when no node id is found, leaving
  // an empty id in the playlist address.
  if (pageAddress.trimmed().isEmpty()) return {};
  return ResolveYahooPlaylist(YahooPlaylistAddress(GetYahooNodeId(pageAddress)), aborted);
}

QString ResolveYahooPlaylist(const QString& playlistAddress, const ResolveAbortCheck& aborted) {
  QSet<QString> read;
  QString address = playlistAddress;
  // Stops at a repeated address or after kMaxYahooPlaylists reads. A failed fetch hands empty
  // bytes to ReadYahooPlaylist, and its entry decides what happens next.
  for (int count = 0; count < kMaxYahooPlaylists && !read.contains(address); ++count) {
    read.insert(address);
    const YahooPlaylistEntry entry = ReadYahooPlaylist(FetchPage(nullptr, address, aborted));
    // Any entry that is not a further playlist ends the chain with its media address.
    if (entry.kind != YahooPlaylistEntry::Kind::Playlist) return entry.MediaUrl;
    address = entry.NextPlaylist;
  }
  return {};
}

QString GetYahooNodeId(const QString& pageAddress) {
  // Embed code holds no node id.
  if (pageAddress.contains(QLatin1String("<object"), Qt::CaseInsensitive)) return {};
  const qsizetype watch = pageAddress.indexOf(QLatin1String("/watch/"), 0, Qt::CaseInsensitive);
  // Without "/watch/" the search starts where it would after one at the very start.
  const qsizetype from = watch < 0 ? 6 : watch + 7;
  const qsizetype slash = pageAddress.indexOf(u'/', from);
  if (slash < 0) return {};
  const qsizetype end = pageAddress.indexOf(u'/', slash + 1);
  return pageAddress.mid(slash + 1, end < 0 ? -1 : end - slash - 1);
}

}  // namespace tollimar::sites
