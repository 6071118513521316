#include "account/edit_page_parser.h"

#include "fixture_file.h"

#include <gtest/gtest.h>

namespace tollimar::account {
namespace {

RYoutubeUploadParameter FromList() {
  RYoutubeUploadParameter record;
  SetDefaultUploadParameter(record);
  record.VideoId = QStringLiteral("vidA");
  record.Title = QStringLiteral("title from the list");
  record.Description = QStringLiteral("description from the list");
  return record;
}

TEST(EditPage, ReadsFieldsAndTheSecondToken) {
  RYoutubeUploadParameter record = FromList();
  ParseEditPage(test::FixturePage(QStringLiteral("edit_page.html")), record);
  RYoutubeUploadParameter expected = FromList();
  expected.SessionToken = QStringLiteral("second-token==");
  expected.Title = QStringLiteral("Fish &amp; Chips");
  expected.Description = QStringLiteral("A day\nby the sea");
  expected.Keywords = QStringLiteral("fish chips sea");
  expected.Category = QStringLiteral("22");
  expected.CurrentStillId = QStringLiteral("2");
  expected.StillId = QStringLiteral("3");
  EXPECT_EQ(record, expected);
}

TEST(EditPage, TokenIsTakenFromOneOrTwoAssignmentsOnly) {
  const struct {
    const char* page;
    const char* token;
  } cases[] = {
      {"gXSRF_token = 'one';", "one"},
      {"gXSRF_token = 'one'; gXSRF_token = 'two';", "two"},
      {"gXSRF_token = 'one'; gXSRF_token = 'two'; gXSRF_token = 'three';", DefaultSessionToken},
      {"<!-- gXSRF_token = 'one'; --> no token", DefaultSessionToken},
  };
  for (const auto& c : cases) {
    RYoutubeUploadParameter record = FromList();
    ParseEditPage(QString::fromLatin1(c.page), record);
    EXPECT_EQ(record.SessionToken, QString::fromLatin1(c.token)) << c.page;
  }
}

TEST(EditPage, FieldsOccurringTwiceOrNeverStayAsTheyWere) {
  RYoutubeUploadParameter record = FromList();
  ParseEditPage(QStringLiteral(R"re(<input name="field_myvideo_title" value="A">
<input name="field_myvideo_title" value="B"><textarea name="field_myvideo_descr">new</textarea>)re"),
                record);
  RYoutubeUploadParameter expected = FromList();
  expected.Description = QStringLiteral("new");
  EXPECT_EQ(record, expected);
}

TEST(EditPage, EmptyOrForeignPagesChangeNothing) {
  for (const QString& page : {QString(), QStringLiteral("<html>Please sign in</html>")}) {
    RYoutubeUploadParameter record = FromList();
    ParseEditPage(page, record);
    EXPECT_EQ(record, FromList());
  }
}

}  // namespace
}  // namespace tollimar::account
