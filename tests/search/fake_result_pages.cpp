/*
 * Builds the pages the fake site serves in these tests and reads back what a recorded request
 * asked for. Each results-page builder writes one entry per id, with the title "Title <id>" and
 * the description "About <id>", so a test can trace every parsed item back to its id. QueryValue
 * takes a raw value out of a recorded address, and NumberedIds makes the id lists handed to the
 * builders.
 */
#include "fake_result_pages.h"

namespace tollimar::test {

QByteArray YouTubeResultsPage(const QStringList& ids) {
  QByteArray page = "<html><body><div id=\"results\">\n";
  for (const QString& id : ids) {
    const QByteArray vid = id.toUtf8();
    // The thumbnail host begins with "i" and its path ends in .jpg. The parser test shows that an
    // entry whose thumbnail is on another host is not read.
    page += "<div class=\"video-entry\"><a href=\"/watch?v=" + vid + "\"><img src=\"http://i1.ytimg.com/vi/" + vid +
            "/default.jpg\"></a>\n<div class=\"video-long-title\"><a title=\"Title " + vid + "\" href=\"/watch?v=" +
            vid + "\">x</a></div>\n<div class=\"video-description\">About " + vid + "</div></div>\n";
  }
  return page + "</div></body></html>\n";
}

QByteArray YahooResultsPage(const QStringList& ids) {
  QByteArray page = "<html><body><script>var results = [";
  for (const QString& id : ids) {
    const QByteArray vid = id.toUtf8();
    // Slashes in the script strings are written as \/. The second-site reader turns them back into
    // /, as its ObjectUrl and ThumbnailURL checks show.
    page += "{\"VideoID\":\"" + vid + "\",\"originalTitle\":\"Title " + vid + "\",\"originalDescription\":\"About " +
            vid + "\",\"ObjectUrl\":\"http:\\/\\/video.yahoo.com\\/watch\\/1\\/" + vid +
            "\",\"ThumbnailURL\":\"http:\\/\\/l.yimg.com\\/" + vid + ".jpg\"},\n";
  }
  // The list keeps a trailing comma after its last item.
  return page + "];</script></body></html>\n";
}

QString QueryValue(const RecordedRequest& request, const QString& key) {
  // The query is everything after the first '?'. An address without one yields an empty value for
  // every key.
  const qsizetype question = request.url.indexOf(u'?');
  if (question < 0) return {};
  for (const QString& pair : request.url.mid(question + 1).split(u'&')) {
    // A pair matches only with "=" right after the key, so the key "p" does not match "page=1". On
    // duplicate keys the first pair wins, and the value stays undecoded, so "a+b%2Bc" comes back
    // as sent.
    if (pair.startsWith(key + u'=')) return pair.mid(key.size() + 1);
  }
  return {};
}

QStringList NumberedIds(const QString& prefix, int count) {
  QStringList ids;
  // Counting starts at 1, so a prefix of "b1_" with a count of 3 gives b1_1, b1_2 and b1_3. A
  // count of 0 or less gives an empty list.
  for (int i = 1; i <= count; ++i) ids.append(prefix + QString::number(i));
  return ids;
}

}  // namespace tollimar::test
