/*
 * Tests the page-scraping helpers: the options every pattern gets, how matches are collected into
 * lists, group-reference replacement and comment stripping. A parameterised suite runs the three
 * token readers over small pages. Two further tests cover the index bounds of ScrapeValueFromPage
 * and the fixed shape of AgeConfirmToken.
 */
#include "account/page_scraping.h"

#include <gtest/gtest.h>

namespace tollimar::account {
namespace {

TEST(PageScraping, PatternsIgnoreCaseAndDotCrossesLines) {
  QStringList values;
  // The lazy group stops at the first closing tag of either case, and the dot crosses the newline
  // inside the first group.
  FindFirstGroups(QStringLiteral("<B>one\ntwo</b> <b>three</B>"), QStringLiteral("<b>(.*?)</b>"), values);
  EXPECT_EQ(values, (QStringList{QStringLiteral("one\ntwo"), QStringLiteral("three")}));
}

TEST(PageScraping, FindAllGroupsKeepsEveryGroupInPlace) {
  QList<QStringList> rows;
  // An optional group that does not match leaves a null QString in its slot, so every row holds
  // one entry per group.
  FindAllGroups(QStringLiteral("a=1; b=; c=3;"), QStringLiteral(R"re((\w)=(\d)?;)re"), rows);
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0], (QStringList{QStringLiteral("a"), QStringLiteral("1")}));
  EXPECT_EQ(rows[1], (QStringList{QStringLiteral("b"), QString()}));
  EXPECT_EQ(rows[2], (QStringList{QStringLiteral("c"), QStringLiteral("3")}));
}

TEST(PageScraping, FindAppendsToWhatTheListHolds) {
  QStringList values{QStringLiteral("kept")};
  // Existing entries stay in front, and new matches are appended after them.
  FindFirstGroups(QStringLiteral("x1 x2"), QStringLiteral(R"re(x(\d))re"), values);
  EXPECT_EQ(values, (QStringList{QStringLiteral("kept"), QStringLiteral("1"), QStringLiteral("2")}));
}

TEST(PageScraping, RegexReplaceUsesGroupReferences) {
  // \1 inserts group 1, so the letter keeps its case and only the = is replaced.
  EXPECT_EQ(RegexReplace(QStringLiteral("a=1&B=2"), QStringLiteral(R"re((\w)=)re"), QStringLiteral("\\1:")),
            QStringLiteral("a:1&B:2"));
}

TEST(PageScraping, StripHtmlCommentsTakesShortestCommentsAcrossLines) {
  // Each comment ends at its first -->, even across lines, and an unclosed opener is left as it
  // is.
  EXPECT_EQ(StripHtmlComments(QStringLiteral("a<!-- x\n y -->b<!--z-->c<!-- open")),
            QStringLiteral("abc<!-- open"));
}

struct TokenCase {
  const char* name;
  const char* page;
  const char* upload_key;
  const char* xsrf;
  const char* session;
};

// Failure messages print the case name instead of the raw struct bytes.
void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.name; }

class PageTokens : public testing::TestWithParam<TokenCase> {};

TEST_P(PageTokens, ReadsTokensOutsideComments) {
  const TokenCase& c = GetParam();
  const QString page = QString::fromUtf8(c.page);
  EXPECT_EQ(UploadKeyFromPage(page), QString::fromUtf8(c.upload_key));
  EXPECT_EQ(XsrfTokenFromPage(page), QString::fromUtf8(c.xsrf));
  EXPECT_EQ(SessionTokenFromPage(page), QString::fromUtf8(c.session));
}

// Each case name becomes the test name. The cases show that the first upload key wins whatever the
// letter case, that assignments inside comments are ignored, and that a single assignment gives no
// xsrf token. The second assignment outside comments is the one read, and the session value is the
// first value after the field name, even across a newline.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageTokens,
    testing::Values(
        TokenCase{"Empty", "", "", "", ""},
        TokenCase{"UploadForm",
                  R"(<input type="hidden" name="UPLOAD_KEY" Value = "k-123"><input name="upload_key" value="k-2">)",
                  "k-123", "", ""},
        TokenCase{"OnlyAssignmentInComment", "<!-- var gXSRF_token = 'abc='; -->\ngXSRF_token = '';", "", "", ""},
        TokenCase{"SingleAssignment", "var gXSRF_token = 'first=';", "", "", ""},
        TokenCase{"SecondAssignmentWins",
                  "gXSRF_token = 'first';\n<!-- gXSRF_token = 'hidden'; -->\n GXSRF_TOKEN='second==' ;", "", "second==",
                  ""},
        TokenCase{"SessionField",
                  "<input type=\"hidden\" name=\"session_token\"\n value=\"tok%3D\"><input value=\"other\">", "", "",
                  "tok%3D"}),
    [](const testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

TEST(PageScraping, ScrapeValueOutOfRangeIsEmpty) {
  const QRegularExpression regex = PageRegex(QStringLiteral(R"re(v(\d))re"));
  // Index 1 picks the second match, and indexes past the end or below zero give an empty string.
  EXPECT_EQ(ScrapeValueFromPage(QStringLiteral("v1 v2"), regex, 1), QStringLiteral("2"));
  EXPECT_TRUE(ScrapeValueFromPage(QStringLiteral("v1 v2"), regex, 2).isEmpty());
  EXPECT_TRUE(ScrapeValueFromPage(QStringLiteral("v1 v2"), regex, -1).isEmpty());
}

TEST(PageScraping, AgeConfirmTokenHasItsFixedForm) {
  const QString token = QString::fromLatin1(AgeConfirmToken);
  // Only the length and the closing percent-encoded suffix are checked.
  EXPECT_EQ(token.size(), 48);
  EXPECT_TRUE(token.endsWith(QStringLiteral("%3D%3D")));
}

}  // namespace
}  // namespace tollimar::account
