// The page readers find each pattern part by part (account/page_scan.h).
// On many small pages built from the parts' own texts, they must give what
// the written-out patterns give with a backtracking engine.

#include "account/edit_page_parser.h"
#include "account/my_video_list_parser.h"
#include "account/page_scraping.h"

#include <QHash>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace tollimar::account {
namespace {

// This is the reference side of each comparison: the spelled-out pattern is compiled through
// BuildPageRegex and matched by QRegularExpression's backtracking engine.
QRegularExpression Written(const QString& pattern) { return BuildPageRegex(pattern); }

// Random pages of up to `pieces` texts taken from `parts` and some filler.
class PageMaker {
 public:
  // The ten one-character fillers are appended after the given parts, and every entry has the same
  // chance of being drawn.
  explicit PageMaker(std::vector<const char*> parts) : parts_(std::move(parts)) {
    for (const char* filler : {" ", "\n", "x", "\"", "'", ">", "<", "=", ";", "/"}) parts_.push_back(filler);
  }
  QString Next(int pieces = 24) {
    QString page;
    // The piece count is uniform over 0..pieces, so empty pages occur too, and each piece is drawn
    // uniformly from parts_.
    const int count = std::uniform_int_distribution<int>(0, pieces)(random_);
    for (int i = 0; i < count; ++i)
      page += QString::fromUtf8(parts_[std::uniform_int_distribution<size_t>(0, parts_.size() - 1)(random_)]);
    return page;
  }

 private:
  std::vector<const char*> parts_;
  // The fixed seed gives each maker the same page sequence on every run, so a page printed by a
  // failing assertion can be reproduced.
  std::mt19937 random_{20090123};
};

// This is the number of random pages per test. With the fixed seed, raising it only adds pages
// after the current ones.
constexpr int kPages = 20000;

// Group 1 of every match, in order. Patterns are compiled once per test.
QStringList AllFirstGroups(const QString& text, const QString& pattern) {
  // The cache is static and keyed by pattern text. Each pattern is compiled on first use and
  // reused on every later call, in any test.
  static QHash<QString, QRegularExpression> compiled;
  auto it = compiled.constFind(pattern);
  if (it == compiled.constEnd()) it = compiled.insert(pattern, Written(pattern));
  QStringList groups;
  // FindFirstGroups appends group 1 of each match to groups, in page order.
  FindFirstGroups(text, *it, groups);
  return groups;
}

TEST(PagePatternAgreement, CommentsAndTokens) {
  PageMaker maker({"<!--", "-->", "--", "\"upload_key\"", " value = \"", "gXSRF_token", " = '", "='", "' ;",
                   "session_token", "value=\"", "VALUE=\"", "t1", "t2"});
  for (int i = 0; i < kPages; ++i) {
    const QString page = maker.Next();
    // The reference removes comments by replacing the lazy comment pattern with nothing.
    // StripHtmlComments must give identical text on every page.
    const QString stripped = RegexReplace(page, Written(QStringLiteral("<\\!--(.*?)-->")), QString());
    ASSERT_EQ(StripHtmlComments(page), stripped) << page.toStdString();
    // The reference token patterns run on the stripped page while the readers get the raw page, so
    // the readers must skip comments on their own.
    const QStringList keys = AllFirstGroups(stripped, QStringLiteral(R"re("upload_key"\s*value\s*=\s*"(.*?)")re"));
    const QStringList xsrf = AllFirstGroups(stripped, QStringLiteral(R"re(\s*gXSRF_token\s*=\s*'(.+?)'\s*;)re"));
    const QStringList session = AllFirstGroups(stripped, QStringLiteral(R"re(session_token.*?value="(.*?)")re"));
    ASSERT_EQ(UploadKeyFromPage(page), keys.value(0)) << page.toStdString();
    // The xsrf reader must return the second assignment's value; value(1) is empty when fewer than
    // two assignments match, and the reader must then be empty too.
    ASSERT_EQ(XsrfTokenFromPage(page), xsrf.value(1)) << page.toStdString();
    ASSERT_EQ(SessionTokenFromPage(page), session.value(0)) << page.toStdString();
  }
}

TEST(PagePatternAgreement, VideoStatistics) {
  PageMaker maker({"<span class=\"stat-comments\">", "<span class = \"stat-responses\" >", "<strong>", "<strong >",
                   "<a href=\"", "\">", "</a>", "</a >", "<span class=\"stat-rating\">", "alt=\"", "alt = \"",
                   "<span class=\"", "</strong>", "</span>", "</strong> </span>", "v1", "stat-views"});
  // Comments and responses share this tail. Its greedy (.*) makes the reference take the last
  // <strong> link that still completes a match, and the reader has to reproduce that.
  const QString linkTail = QStringLiteral(R"re("\s*>(.*)<strong\s*>\s*<a\s*href\s*=\s*".*?">(.*?)<\/a\s*>)re");
  const QRegularExpression comments = Written(QStringLiteral(R"re(<span\s*class\s*=\s*"stat-comments)re") + linkTail);
  const QRegularExpression responses = Written(QStringLiteral(R"re(<span\s*class\s*=\s*"stat-responses)re") + linkTail);
  const QRegularExpression rating = Written(QStringLiteral(R"re(<span\s*class\s*=\s*"stat-rating"\s*>(.*?)<.*?alt\s*=\s*"(.*?)")re"));
  const QRegularExpression bold = Written(QStringLiteral(R"re(<span\s*class="(.*?)">(.*)<strong>(.*?)<\/strong>\s*<\/span>)re"));
  for (int i = 0; i < kPages; ++i) {
    const QString text = maker.Next();
    VideoStat expected;
    // The order sets precedence: comments, then responses, then rating, then the generic bold
    // span. The first pattern that matches anywhere decides, and with no match the expected stat
    // stays default.
    if (const auto m = comments.match(text); m.hasMatch())
      expected = {QStringLiteral("stat-comments"), m.captured(2)};
    else if (const auto m = responses.match(text); m.hasMatch())
      expected = {QStringLiteral("stat-responses"), m.captured(2)};
    else if (const auto m = rating.match(text); m.hasMatch())
      expected = {QStringLiteral("stat-rating"), m.captured(2)};
    else if (const auto m = bold.match(text); m.hasMatch())
      expected = {m.captured(1), m.captured(3)};
    // For the bold span, the stat name comes from the class in group 1 and the value from group 3.
    ASSERT_EQ(ParseVideoStat(text), expected) << text.toStdString();
  }
}

TEST(PagePatternAgreement, EditPageFields) {
  PageMaker maker({"name=\"field_myvideo_title\"", "name = \"field_myvideo_descr\"", "name=\"field_myvideo_keywords\"",
                   "name=\"field_myvideo_categories\"", "name=\"field_current_still_id\"", "name=\"field_still_id\"",
                   "value=\"", "value = \"", "\" selected", "\"selected", "v1", "v2"});
  // Each field is paired with its written pattern through a member pointer, so one loop checks all
  // six fields against the same page.
  const struct {
    QString RYoutubeUploadParameter::*field;
    const char* pattern;
  } fields[] = {
      {&RYoutubeUploadParameter::Title, R"re(name\s*=\s*"field_myvideo_title".*?value\s*=\s*"(.*?)")re"},
      {&RYoutubeUploadParameter::Description, R"re(name\s*=\s*"field_myvideo_descr".*?>(.*?)<)re"},
      {&RYoutubeUploadParameter::Keywords, R"re(name\s*=\s*"field_myvideo_keywords".*?>(.*?)<)re"},
      {&RYoutubeUploadParameter::Category, R"re(name\s*=\s*"field_myvideo_categories".*value="(.*?)"\s*selected)re"},
      {&RYoutubeUploadParameter::CurrentStillId, R"re(name\s*=\s*"field_current_still_id".*?value="(.*?)")re"},
      {&RYoutubeUploadParameter::StillId, R"re(name\s*=\s*"field_still_id".*?value="(.*?)")re"},
  };
  RYoutubeUploadParameter before;
  SetDefaultUploadParameter(before);
  for (int i = 0; i < kPages; ++i) {
    const QString page = maker.Next();
    // Every page starts from the same defaults, so a field the reader did not set can be compared
    // against before.
    RYoutubeUploadParameter record = before;
    ParseEditPage(page, record);
    for (const auto& f : fields) {
      const QStringList values = AllFirstGroups(page, QString::fromLatin1(f.pattern));
      // A field may change only when its pattern matches exactly once. With no match, or with more
      // than one, the default must survive.
      ASSERT_EQ(record.*f.field, values.size() == 1 ? values.first() : before.*f.field)
          << f.pattern << "\n" << page.toStdString();
    }
  }
}

// The expected list nests the reference patterns: every table, every videos tbody inside it, then
// every row inside that.
TEST(PagePatternAgreement, VideoListRows) {
  PageMaker maker({"<table id=\"table\">", "</table>", "<tbody id=\"videos\">", "</tbody>", "<tr ", "</tr>",
                   "<input type=\"checkbox\" value=\"", "id1", "id2", "<div class=\"video-stat\">", "</div>", "<div",
                   "\"video-title\"", "'id1'", "'ID2'",
                   "<p id=\"video-description-id1\" class=\"video-description-expanded\"><span>",
                   "<p id = \"video-description-id2\"class=\"video-description-expanded\r\n\">\n< span >", "</span></p>",
                   "</span > </p >", "class=\"video-thumb\"><img src=\"", "\"video-messages\"><b>", "<b>",
                   "\"video_ajax\" : \""});
  const QString token = QStringLiteral(R"re("video_ajax"\s*\:\s*"(.*?)")re");
  const QString table = QStringLiteral(R"re(<table\s*id\s*=\s*"table"\s*>(.*?)<\/table\s*>)re");
  const QString body = QStringLiteral(R"re(<tbody\s*id\s*=\s*"videos"\s*>(.*?)<\/tbody\s*>)re");
  const QString row = QStringLiteral(R"re(<tr\s+(.*?)<\/tr\s*>)re");
  const QString checkbox = QStringLiteral(R"re(<input\s*type=\s*"checkbox"\s*value\s*=\s*"(.*?)")re");
  const QString thumbnail = QStringLiteral(R"re(class\s*=\s*"video-thumb"\s*>\s*<img\s*src\s*=\s*"(.*?)")re");
  const QString messages = QStringLiteral(R"re("video-messages"\s*>\s*<b\s*>(.*?)<)re");
  for (int i = 0; i < kPages; ++i) {
    // Pages get up to 40 pieces because a row needs several nested parts in the right order.
    const QString page = maker.Next(40);
    RWebVideoItemList expected;
    for (const QString& tableText : AllFirstGroups(page, table))
      for (const QString& rows : AllFirstGroups(tableText, body))
        for (const QString& rowText : AllFirstGroups(rows, row)) {
          RWebVideoItem item;
          // The token is searched in the whole page, not the row, so every row carries the page's
          // first token, or an empty one.
          item.PageToken = AllFirstGroups(page, token).value(0);
          const QStringList ids = AllFirstGroups(rowText, checkbox);
          // A row without a checkbox value is still listed, with only its token set.
          if (!ids.isEmpty()) {
            item.vid = ids.first();
            // The id is escaped before it is spliced into the title and description patterns, so
            // characters in the id cannot act as pattern syntax.
            const QString vid = QRegularExpression::escape(item.vid);
            item.Title = AllFirstGroups(rowText, QStringLiteral(R"re(<div.*?"video-title".*?')re") + vid +
                                                     QStringLiteral("'.*?>(.*?)<"))
                             .value(0);
            item.Description =
                AllFirstGroups(rowText, QStringLiteral(R"re(<p\s*id\s*=\s*"video-description-)re") + vid +
                                            QStringLiteral(R"re("\s*class\s*=\s*"video-description-expanded[\n\r]*"\s*>\s*<\s*span\s*>(.*?)<\/span\s*>\s*<\/p\s*>)re"))
                    .value(0);
            item.imgurl = AllFirstGroups(rowText, thumbnail).value(0);
            item.Messages = AllFirstGroups(rowText, messages).value(0);
          }
          expected.append(item);
        }
    RWebVideoItemList list;
    ParseMyVideoList(page, list);
    // Sizes are compared first, so a missing or extra row is reported before any field difference.
    ASSERT_EQ(list.size(), expected.size()) << page.toStdString();
    for (qsizetype n = 0; n < list.size(); ++n) {
      // Statistics are compared above; here the row's own readers.
      RWebVideoItem item = list[n];
      // The fields the reference never computes are blanked on a copy, so the comparison covers
      // vid, title, description, thumbnail, messages and token.
      item.DateAdded = item.Duration = item.Views = item.Rating = item.Comments = item.Responses = item.Privacy =
          item.RawFile = QString();
      ASSERT_TRUE(item == expected[n]) << page.toStdString() << "\nrow " << n << ": vid " << item.vid.toStdString()
                                       << " / " << expected[n].vid.toStdString() << ", title "
                                       << item.Title.toStdString() << " / " << expected[n].Title.toStdString();
    }
  }
}

}  // namespace
}  // namespace tollimar::account
