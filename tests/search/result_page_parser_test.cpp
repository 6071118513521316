/*
 * Pins the rules of the result-page readers, the no-results checks and the query encoder, using
 * fixture pages and small inline pages. Each test fixes one rule: which entries count as complete,
 * how many items a second-site page yields, how loosely the no-results phrases match, and which
 * characters the encoder escapes.
 */
#include "search/result_page_parser.h"

#include <QFile>
#include "support/test_printers.h"

#include <gtest/gtest.h>

namespace tollimar::search {
namespace {

// An unreadable fixture gives an empty string. The empty page then fails the first item-count
// assertion of the test instead of passing silently.
QString Fixture(const char* name) {
  QFile file(QStringLiteral(SEARCH_FIXTURES "/") + QLatin1String(name));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

TEST(ParseYouTubeResultPage, ReadsEveryCompleteEntryInPageOrder) {
  const RWebVideoItemList items = ParseYouTubeResultPage(Fixture("youtube_results.html"));
  // The fixture has five entry starts, but only three items are expected.
  ASSERT_EQ(items.size(), 3);  // the commented entry and the truncated last one are not items

  RWebVideoItem first;
  first.vid = QStringLiteral("aB3_x-9Yz");
  first.imgurl = QStringLiteral("http://i1.ytimg.com/vi/aB3_x-9Yz/default.jpg");
  // The title keeps its HTML entity as written, so the reader does not decode &amp;.
  first.Title = QStringLiteral("Cat &amp; mouse – the chase");
  first.Description = QStringLiteral("A cat chases a mouse across the kitchen.");
  // The item carries the full watch address for its id and the site name "youtube".
  first.fileurl = QStringLiteral("http://www.youtube.com/watch?v=aB3_x-9Yz");
  first.sitetype = QStringLiteral("youtube");
  EXPECT_EQ(items[0], first);

  EXPECT_EQ(items[1].vid, QStringLiteral("Second2"));
  EXPECT_EQ(items[1].imgurl, QStringLiteral("http://i3.ytimg.com/vi/Second2/2.jpg"));
  EXPECT_EQ(items[1].Title, QStringLiteral("Ünïcödé title 猫"));

  EXPECT_EQ(items[2].vid, QStringLiteral("Third"));
  // An entry with an empty title and description still counts as complete.
  EXPECT_TRUE(items[2].Title.isEmpty());
  EXPECT_TRUE(items[2].Description.isEmpty());
}

TEST(ParseYouTubeResultPage, PagesWithoutCompleteEntriesGiveNoItems) {
  const char* pages[] = {
      "",
      "<html>No videos found for <b>zzz</b></html>",
      // Every part but the description.
      "<div class=video-entry><a href=\"/watch?v=A\"><img src=\"http://i1.x/a.jpg\">"
      "<div class=\"video-long-title\"><a title=\"T\">",
      // The thumbnail host does not begin with "i".
      "<div class=video-entry><a href=\"/watch?v=A\"><img src=\"http://s.x/a.jpg\">"
      "<div class=\"video-long-title\"><a title=\"T\"></a></div><div class=\"video-description\">D<",
  };
  // Each page lacks something a complete entry needs. The first two have no entry at all, the
  // third stops before its description, and the fourth has a thumbnail host that does not begin
  // with "i".
  for (const char* page : pages) EXPECT_TRUE(ParseYouTubeResultPage(QString::fromUtf8(page)).isEmpty()) << page;
}

TEST(ParseYouTubeResultPage, TextWithALoneSurrogateIsStillRead) {
  // A lone surrogate before the entry does not keep the reader from finding the entry after it.
  const QString page = QChar(0xD800) + QStringLiteral(
      "<div class=video-entry><a href=\"/watch?v=A\"><img src=\"http://i1.x/a.jpg\">"
      "<div class=\"video-long-title\"><a title=\"T\"></a></div><div class=\"video-description\">D<");
  const RWebVideoItemList items = ParseYouTubeResultPage(page);
  ASSERT_EQ(items.size(), 1);
  EXPECT_EQ(items[0].vid, QStringLiteral("A"));
}

TEST(ParseYahooResultPage, TakesTheFirstTwentyOfTwentyFive) {
  // The fixture holds 25 items, but only kYahooItemsPerPage of them are returned, taken from the
  // start of the page.
  const RWebVideoItemList items = ParseYahooResultPage(Fixture("yahoo_results_25.html"));
  ASSERT_EQ(items.size(), kYahooItemsPerPage);

  RWebVideoItem first;
  first.vid = QStringLiteral("1001");
  first.Title = QStringLiteral("Yahoo clip 1");
  first.Description = QStringLiteral("About clip 1");
  first.fileurl = QStringLiteral("http://video.yahoo.com/watch/1/1001");
  first.imgurl = QStringLiteral("http://l.yimg.com/thumb/1.jpg");
  first.sitetype = QStringLiteral("yahoo");
  EXPECT_EQ(items.front(), first);
  EXPECT_EQ(items.back().vid, QStringLiteral("200020"));
}

TEST(ParseYahooResultPage, AcceptsKeysWithAndWithoutQuotes) {
  // Unquoted keys and spaces around the colon are both accepted. In the values, \/ turns back into
  // /.
  const QString page = QStringLiteral(
      "{ VideoID : \"7\", originalTitle:\"t\", originalDescription: \"d\", ObjectUrl:\"http:\\/\\/v\\/7\", "
      "ThumbnailURL : \"http:\\/\\/i\\/7.jpg\" }");
  const RWebVideoItemList items = ParseYahooResultPage(page);
  ASSERT_EQ(items.size(), 1);
  EXPECT_EQ(items[0].vid, QStringLiteral("7"));
  EXPECT_EQ(items[0].fileurl, QStringLiteral("http://v/7"));
  EXPECT_EQ(items[0].imgurl, QStringLiteral("http://i/7.jpg"));
}

TEST(NoResultsTexts, AreRecognisedIgnoringCaseAndSpacing) {
  // Case and runs of whitespace inside the phrase do not matter, but the whole phrase must be
  // present. Without "no", the same text is not a no-results page.
  EXPECT_TRUE(IsYouTubeNoResultsPage(QStringLiteral("<p>no\n videos  FOUND for</p>")));
  EXPECT_FALSE(IsYouTubeNoResultsPage(QStringLiteral("<p>videos found for</p>")));
  EXPECT_TRUE(IsYahooNoResultsPage(QStringLiteral("We did not find results for: <b>x</b>")));
  EXPECT_FALSE(IsYahooNoResultsPage(QStringLiteral("We found results for x")));
}

TEST(EncodeSearchQuery, EncodesWhatTheSiteWouldMisread) {
  const struct {
    const char* text;
    const char* encoded;
  } cases[] = {
      {"a b+c", "a+b%2Bc"},
      {"é", "%C3%A9"},
      {"(x)[y]&z", "%28x%29%5By%5D%26z"},
      {"c# 100%", "c%23+100%25"},
      {"a=b/c?d", "a=b/c?d"},
      {"tab\there", "tab%09here"},
      {"\"<a>\\^`{b|c}", "%22%3Ca%3E%5C%5E%60%7Bb%7Cc%7D"},
  };
  // A space becomes + while + itself becomes %2B. Non-ASCII text is escaped as its UTF-8 bytes, so
  // é gives %C3%A9. %, #, &, brackets, quotes and tabs are escaped too, but = / and ? pass through
  // unchanged.
  for (const auto& c : cases) EXPECT_EQ(EncodeSearchQuery(QString::fromUtf8(c.text)), QByteArray(c.encoded)) << c.text;
}

TEST(ResultPageParsers, HugePagesWithManyBrokenEntriesFinishQuickly) {
  // Many entry starts and no description anywhere: the walk must stop at
  // the first failed entry instead of retrying each later one.
  const QString entry = QStringLiteral("video-entry watch?v=X\" \"http://i1.x/a.jpg\" video-long-title title=\"t\" ");
  // Each repeat starts an entry that never reaches a description. Both readers must return nothing
  // for 100000 such starts without rescanning from every later one.
  const QString youtube = entry.repeated(100000);
  EXPECT_TRUE(ParseYouTubeResultPage(youtube).isEmpty());
  // The second site gets the same shape: item starts cut off after the title, repeated 100000
  // times.
  const QString yahoo = QStringLiteral("{VideoID:\"1\" originalTitle:\"t\" ").repeated(100000);
  EXPECT_TRUE(ParseYahooResultPage(yahoo).isEmpty());
}

}  // namespace
}  // namespace tollimar::search
