/*
 * Tests ParseMyVideoList, which turns each row of the videos table into an RWebVideoItem. It also
 * tests ParseVideoStat and checks that the row lookups give the same title and description as
 * BuildPageRegex patterns with the id written in. PrintTo makes gtest failure messages show item
 * slots. Item builds expected rows that all carry the fixture's page token.
 */
#include "account/my_video_list_parser.h"

#include "account/page_scraping.h"
#include "fixture_file.h"

#include <gtest/gtest.h>

namespace tollimar {

// Shows the slots of an item in failure messages.
void PrintTo(const RWebVideoItem& item, std::ostream* os) {
  *os << "{" << item.PageToken.toStdString() << " | " << item.vid.toStdString() << " | " << item.Title.toStdString()
      << " | " << item.imgurl.toStdString() << " | " << item.Privacy.toStdString() << " ...}";
}

namespace account {
namespace {

// Every expected item carries "pg-TOKEN%3D", the token the fixture pages give each row. The pairs
// fill any further slots from UTF-8 text.
RWebVideoItem Item(std::initializer_list<std::pair<QString RWebVideoItem::*, const char*>> values) {
  RWebVideoItem item;
  item.PageToken = QStringLiteral("pg-TOKEN%3D");
  for (const auto& [slot, value] : values) item.*slot = QString::fromUtf8(value);
  return item;
}

TEST(MyVideoList, ReadsEveryRowOfEveryBodyInPageOrder) {
  // The stray item shows the parser replaces the list's contents instead of appending to them.
  RWebVideoItemList list{RWebVideoItem{}};
  ParseMyVideoList(test::FixturePage(QStringLiteral("my_videos.html")), list);
  ASSERT_EQ(list.size(), 4);
  EXPECT_EQ(list[0], Item({
                         {&RWebVideoItem::vid, "vidA_1-x"},
                         {&RWebVideoItem::imgurl, "http://i.ytimg.example/vi/vidA_1-x/default.jpg"},
                         {&RWebVideoItem::Title, "Café in Zürich"},
                         {&RWebVideoItem::Description, "First line\nsecond line"},
                         {&RWebVideoItem::DateAdded, "March 3, 2009"},
                         {&RWebVideoItem::Duration, "03:25"},
                         {&RWebVideoItem::Views, "1,205"},
                         {&RWebVideoItem::Rating, "4.5 stars"},
                         {&RWebVideoItem::Comments, "12"},
                         {&RWebVideoItem::Responses, "2"},
                         {&RWebVideoItem::Privacy, "Public "},
                         {&RWebVideoItem::RawFile, "holiday.avi"},
                         {&RWebVideoItem::Messages, "Live!"},
                     }));
  // A row without checkbox: only the page token, though it has a thumbnail.
  EXPECT_EQ(list[1], Item({}));
  // Slots the row does not have stay empty whatever the row before held.
  EXPECT_EQ(list[2], Item({{&RWebVideoItem::vid, "vidB"},
                           {&RWebVideoItem::Title, "Second"},
                           {&RWebVideoItem::Privacy, "Private"}}));
  // The fourth row has only its id, so every other slot stays empty.
  EXPECT_EQ(list[3], Item({{&RWebVideoItem::vid, "vidC"}}));
}

TEST(MyVideoList, PagesWithoutTheListGiveNoItems) {
  const QString page = test::FixturePage(QStringLiteral("my_videos.html"));
  ASSERT_FALSE(page.isEmpty());
  const QString noList[] = {
      QString(),
      QStringLiteral("<html><body>Sign in to see your videos</body></html>"),
      page.left(page.indexOf(QStringLiteral("</tbody>"))),  // cut inside the first table
  };
  for (const QString& body : noList) {
    RWebVideoItemList list{RWebVideoItem{}};
    ParseMyVideoList(body, list);
    // Each page starts from one stray item, so an empty result shows the list was also cleared.
    EXPECT_TRUE(list.isEmpty()) << body.left(60).toStdString();
  }
}

TEST(MyVideoList, TitleLooksForTheRowsOwnIdLiterally) {
  // If the id were read as a pattern, "a.c" would match "abc" and pick "Wrong".
  const QString row = QStringLiteral(
      R"re(<table id="table"><tbody id="videos"><tr class="r"><input type="checkbox" value="a.c">
<div class="video-title"><a onclick="x('abc')">Wrong</a><a onclick="x('a.c')">Right</a></div></tr></tbody></table>)re");
  RWebVideoItemList list;
  ParseMyVideoList(row, list);
  ASSERT_EQ(list.size(), 1);
  EXPECT_EQ(list[0].Title, QStringLiteral("Right"));
}

// The title and description are found without compiling a pattern per row;
// they must come out as the written-out patterns with the id inserted give.
TEST(MyVideoList, RowLookupAgreesWithThePatternsNamingTheId) {
  // The rows cover case differences, odd spacing, a line break inside the class, nesting,
  // unterminated text and a row with no title or description.
  const char* rows[] = {
      R"re(<div class="video-title"><a onclick="x('id1')">One</a></div>
<p id="video-description-id1" class="video-description-expanded"><span>D1</span></p>)re",
      // The id first appears before the title block; a second title block.
      R"re(<b>'id1'</b><DIV class="x"></div><div "video-title" 'other'>no</div><div "video-title" 'ID1' x>Yes<
<p id="video-description-other" class="video-description-expanded"><span>not this</span></p>
<P ID = "video-description-ID1"class="video-description-expanded
"> <span >D2</span > </p >)re",
      // A description nested in another one's text; no closing text after the title.
      R"re(<p id="video-description-zz" class="video-description-expanded"><span>a <p id="video-description-id1" class="video-description-expanded"><span>inner</span></p>
<div "video-title" 'id1'>unterminated)re",
      "<div class=\"video-title\">'id1'",
      "",
  };
  const QString vid = QStringLiteral("id1");
  for (const char* text : rows) {
    // The checkbox gives each row the id id1, and only rows with a checkbox are looked up at all.
    const QString row = QStringLiteral(R"re(<input type="checkbox" value="id1">)re") + QString::fromUtf8(text);
    // When the pattern does not match, captured(1) is empty, so both sides must then agree on an
    // empty result.
    const QString title =
        BuildPageRegex(QStringLiteral(R"re(<div.*?"video-title".*?')re") + vid + QStringLiteral("'.*?>(.*?)<"))
            .match(row)
            .captured(1);
    const QString description =
        BuildPageRegex(QStringLiteral(R"re(<p\s*id\s*=\s*"video-description-)re") + vid +
                       QStringLiteral(R"re("\s*class\s*=\s*"video-description-expanded[\n\r]*"\s*>\s*<\s*span\s*>(.*?)<\/span\s*>\s*<\/p\s*>)re"))
            .match(row)
            .captured(1);
    RWebVideoItemList list;
    ParseMyVideoList(
        QStringLiteral(R"re(<table id="table"><tbody id="videos"><tr )re") + row + QStringLiteral("</tr></tbody></table>"),
        list);
    ASSERT_EQ(list.size(), 1) << text;
    EXPECT_EQ(list[0].Title, title) << text;
    EXPECT_EQ(list[0].Description, description) << text;
  }
}

// One stat block, with the name and value ParseVideoStat should return.
struct StatCase {
  const char* text;
  const char* name;
  const char* value;
};

class VideoStats : public testing::TestWithParam<StatCase> {};

TEST_P(VideoStats, ReadsNameAndValue) {
  const StatCase& c = GetParam();
  EXPECT_EQ(ParseVideoStat(QString::fromUtf8(c.text)),
            (VideoStat{QString::fromUtf8(c.name), QString::fromUtf8(c.value)}));
}

// The cases cover a class matched in any case and returned in lower case, the last of several bold
// links ("2"), a rating from alt across a line break, and bold text without a link. Text with no
// stat span gives an empty name and an empty value.
INSTANTIATE_TEST_SUITE_P(
    Blocks, VideoStats,
    testing::Values(
        StatCase{R"re(<span class="stat-comments">Comments: <strong><a href="/c">7</a></strong></span>)re",
                 "stat-comments", "7"},
        StatCase{R"re(<span class = "Stat-Comments" >A <strong><a href="/1">1</a></strong> B <strong> <a href="/2">2</a>)re",
                 "stat-comments", "2"},
        StatCase{R"re(<span class="stat-responses">Responses: <strong><a href="/r">0</a></strong></span>)re",
                 "stat-responses", "0"},
        StatCase{R"re(<span class="stat-rating">Rating: <img src="/s.gif"
 alt = "3 stars"></span>)re",
                 "stat-rating", "3 stars"},
        StatCase{R"re(<span class="stat-views">Views: <strong>9</strong> </span>)re", "stat-views", "9"},
        StatCase{R"re(<span class="stat-date-added">Added: <strong>Today</strong></span>)re", "stat-date-added",
                 "Today"},
        StatCase{R"re(<span class="stat-comments">Comments: <strong>none</strong></span>)re", "stat-comments", "none"},
        StatCase{"Views: 9", "", ""}, StatCase{"", "", ""}));

}  // namespace
}  // namespace account
}  // namespace tollimar
