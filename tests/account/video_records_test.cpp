/*
 * Pins down the shared video records and the name/code tables. SetDefaultUploadParameter must
 * overwrite a reused record completely, leaving empty every field the defaults do not set.
 * RWebVideoItem is exactly sixteen strings, all empty at first. Each table has a fixed size and
 * order and no repeated name or code. Lookups run in both directions by exact, case-sensitive
 * match and give an empty string when nothing matches.
 */
#include "account/video_records.h"

#include <QSet>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tollimar {
namespace {

TEST(UploadParameter, DefaultsReplaceEverythingAFormerUploadLeft) {
  RYoutubeUploadParameter parameter;
  parameter.Title = QStringLiteral("old title");
  parameter.VideoId = QStringLiteral("abc");
  parameter.Privacy = QStringLiteral("private");
  parameter.SessionToken = QStringLiteral("read%3D");
  parameter.FileName = QStringLiteral("/tmp/a.flv");

  // Title, VideoId and FileName are not among the defaults, so they end empty and nothing from the
  // former upload carries into the next post. The read session token is replaced by the fixed
  // default.
  SetDefaultUploadParameter(parameter);

  RYoutubeUploadParameter expected;
  expected.SubmitAction = QStringLiteral("myvideo_submit");
  expected.Language = QStringLiteral("EN");
  expected.Privacy = QStringLiteral("public");
  expected.DateDay = expected.DateYear = expected.DateMonth = QStringLiteral("0");
  expected.AllowComments = expected.AllowCommentRatings = QStringLiteral("Yes");
  expected.AllowResponses = QStringLiteral("Kinda");
  expected.AllowEmbedding = expected.AllowRatings = expected.AllowSyndication = QStringLiteral("Yes");
  expected.SpareZero = QStringLiteral("0");
  expected.SessionToken = QStringLiteral("Rb8tWq2Lx7Ne-Hv4_Kd9Ys-GzPc3Jm6Fa1Du5Tk0Vo==");
  EXPECT_EQ(parameter, expected);
  // The default token must be exactly 44 characters long.
  EXPECT_EQ(parameter.SessionToken.size(), 44);
}

TEST(VideoItem, StartsWithEverySlotEmpty) {
  const RWebVideoItem item;
  for (const QString* slot : {&item.PageToken, &item.vid, &item.Title, &item.Description, &item.DateAdded,
                              &item.Duration, &item.Views, &item.Rating, &item.Comments, &item.Responses,
                              &item.Privacy, &item.RawFile, &item.Messages, &item.imgurl, &item.fileurl,
                              &item.sitetype})
    EXPECT_TRUE(slot->isEmpty());
  // The size check ties the struct to the sixteen slots listed above: any added field changes
  // sizeof and fails here until the list is extended.
  EXPECT_EQ(sizeof(RWebVideoItem), 16 * sizeof(QString));
}

TEST(CodeTables, HaveTheirSizesAndDistinctNamesAndCodes) {
  struct Case {
    const RVideoItemCodeTable& table;
    qsizetype size;
  };
  // The sets expose duplicates: if two pairs shared a name or a code, a set would end up smaller
  // than its table.
  for (const Case& c : {Case{VideoCategories(), 15}, Case{BrowseLists(), 9}, Case{TimeRanges(), 4}}) {
    ASSERT_EQ(c.table.size(), c.size);
    QSet<QString> names, codes;
    for (const RVideoItemCode& pair : c.table) {
      names.insert(pair.Name);
      codes.insert(pair.Code);
    }
    EXPECT_EQ(names.size(), c.size);
    EXPECT_EQ(codes.size(), c.size);
  }
}

// Every pair of every table, in the order offered to the user: a swapped or
// mistyped code would send the wrong category or list to the site.
TEST(CodeTables, HoldEveryPairInOrder) {
  const struct {
    const char* table;
    const RVideoItemCodeTable& pairs;
    std::vector<std::pair<const char*, const char*>> expected;
  } tables[] = {
      {"categories",
       VideoCategories(),
       {{"Autos & Vehicles", "2"},
        {"Comedy", "23"},
        {"Education", "27"},
        {"Entertainment", "24"},
        {"Film & Animation", "1"},
        {"Gaming", "20"},
        {"Howto & Style", "26"},
        {"Music", "10"},
        {"News & Politics", "25"},
        {"Nonprofits & Activism", "29"},
        {"People & Blogs", "22"},
        {"Pets & Animals", "15"},
        {"Science & Technology", "28"},
        {"Sports", "17"},
        {"Travel & Events", "19"}}},
      {"browse lists",
       BrowseLists(),
       {{"Featured", "rf"},
        {"Rising Videos", "bzb"},
        {"Most Discussed", "md"},
        {"Most Viewed", "mp"},
        {"Top Favorited", "mf"},
        {"Most Popular", "pop"},
        {"Recent Videos", "mr"},
        {"Most Responded", "ms"},
        {"Top Rated", "tr"}}},
      {"time ranges", TimeRanges(), {{"Today", "t"}, {"This Week", "w"}, {"This Month", "m"}, {"All Time", "a"}}},
  };
  for (const auto& t : tables) {
    ASSERT_EQ(t.pairs.size(), qsizetype(t.expected.size())) << t.table;
    // Each pair is checked in its position and through both lookups, so CodeOfName and NameOfCode
    // must agree with the table entry by entry.
    for (size_t i = 0; i < t.expected.size(); ++i) {
      const auto& [name, code] = t.expected[i];
      EXPECT_EQ(t.pairs[i].Name, QString::fromUtf8(name)) << t.table << " #" << i;
      EXPECT_EQ(t.pairs[i].Code, QString::fromUtf8(code)) << t.table << " #" << i;
      EXPECT_EQ(CodeOfName(t.pairs, QString::fromUtf8(name)), QString::fromUtf8(code)) << t.table << " " << name;
      EXPECT_EQ(NameOfCode(t.pairs, QString::fromUtf8(code)), QString::fromUtf8(name)) << t.table << " " << code;
    }
  }
}

// Matching is exact. "music" misses even though Music exists, "All" is not a category, and a
// browse-list name asked of the time ranges yields empty.
TEST(CodeTables, LookupsMatchExactlyOrYieldEmpty) {
  struct Case {
    const RVideoItemCodeTable& table;
    QString name;
    QString code;  // empty: the name is not in the table
  };
  const Case cases[] = {
      {VideoCategories(), QStringLiteral("Music"), QStringLiteral("10")},
      {VideoCategories(), QStringLiteral("Autos & Vehicles"), QStringLiteral("2")},
      {VideoCategories(), QStringLiteral("Travel & Events"), QStringLiteral("19")},
      {VideoCategories(), QStringLiteral("All"), QString()},
      {VideoCategories(), QStringLiteral("music"), QString()},
      {BrowseLists(), QStringLiteral("Featured"), QStringLiteral("rf")},
      {BrowseLists(), QStringLiteral("Top Rated"), QStringLiteral("tr")},
      {TimeRanges(), QStringLiteral("This Week"), QStringLiteral("w")},
      {TimeRanges(), QStringLiteral("All Time"), QStringLiteral("a")},
      {TimeRanges(), QStringLiteral("Featured"), QString()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodeOfName(c.table, c.name), c.code) << c.name.toStdString();
    if (!c.code.isEmpty()) {
      EXPECT_EQ(NameOfCode(c.table, c.code), c.name) << c.code.toStdString();
    }
  }
  // Reverse lookups miss the same way: "3" is not a category code, and an empty code finds no
  // name.
  EXPECT_EQ(NameOfCode(VideoCategories(), QStringLiteral("3")), QString());
  EXPECT_EQ(NameOfCode(VideoCategories(), QString()), QString());
}

}  // namespace
}  // namespace tollimar
