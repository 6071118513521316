/*
 * Tests ParseEditPage, which updates an RYoutubeUploadParameter from an edit page. It decodes
 * entities in the title, description and keywords, reads checked radios and selected options, and
 * takes the session token from gXSRF_token assignments. FromList builds the record as the list
 * page leaves it, and Unknown clears its sharing options. The tests compare whole records, so any
 * field changed by mistake shows up. Fields that are missing, repeated or ambiguous keep their
 * earlier value or stay empty.
 */
#include "account/edit_page_parser.h"

#include "fixture_file.h"

#include <gtest/gtest.h>

namespace tollimar::account {
namespace {

// Starts from SetDefaultUploadParameter so that every field not set here holds its default value.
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
  // The page assigns the token twice, and the second assignment is the one taken.
  expected.SessionToken = QStringLiteral("second-token==");
  expected.Title = QStringLiteral("Fish & Chips");
  expected.Description = QStringLiteral("A day\nby the sea");
  expected.Keywords = QStringLiteral("fish chips sea");
  expected.Category = QStringLiteral("22");
  // The current still and the chosen still are read separately and differ in the fixture.
  expected.CurrentStillId = QStringLiteral("2");
  expected.StillId = QStringLiteral("3");
  expected.Privacy = QStringLiteral("private");
  expected.AllowComments = QStringLiteral("Friends");
  expected.AllowCommentRatings = QStringLiteral("No");
  expected.AllowResponses = QStringLiteral("Kinda");
  expected.AllowRatings = QStringLiteral("Yes");
  expected.AllowEmbedding = QStringLiteral("No");
  expected.AllowSyndication = QStringLiteral("Yes");
  expected.DateYear = QStringLiteral("2008");
  expected.DateMonth = QStringLiteral("7");
  expected.DateDay = QStringLiteral("14");
  EXPECT_EQ(record, expected);
}

// A record whose sharing options and date are not known yet, as an edit
// starts from one.
RYoutubeUploadParameter Unknown() {
  RYoutubeUploadParameter record = FromList();
  // Clears the seven sharing fields through pointers so that each case can show whether the parser
  // set one.
  for (QString* field : {&record.Privacy, &record.AllowComments, &record.AllowCommentRatings, &record.AllowResponses,
                         &record.AllowRatings, &record.AllowEmbedding, &record.AllowSyndication})
    field->clear();
  return record;
}

TEST(EditPage, SharingOptionsAndDateComeFromTheFormControlsOrStayUnknown) {
  const struct {
    const char* name;
    const char* page;
    // Points at the single field the case may change; every other field must equal Unknown().
    QString RYoutubeUploadParameter::*field;
    const char* value;  // what the field holds afterwards
  } cases[] = {
      {"checked radio", R"(<input type="radio" name="allow_ratings" value="No" checked>)",
       &RYoutubeUploadParameter::AllowRatings, "No"},
      {"name in another case, value decoded", R"(<INPUT Checked NAME="Field_Privacy" VALUE="p&#114;ivate">)",
       &RYoutubeUploadParameter::Privacy, "private"},
      {"no radio checked", R"(<input type="radio" name="allow_ratings" value="No">)",
       &RYoutubeUploadParameter::AllowRatings, ""},
      {"two different values checked",
       R"(<input name="allow_responses" value="No" checked><input name="allow_responses" value="Yes" checked>)",
       &RYoutubeUploadParameter::AllowResponses, ""},
      {"the same value checked twice",
       R"(<input name="allow_responses" value="No" checked><input name="allow_responses" value="No" checked>)",
       &RYoutubeUploadParameter::AllowResponses, "No"},
      {"checked radio inside a comment", R"(<!-- <input name="allow_embedding" value="No" checked> -->)",
       &RYoutubeUploadParameter::AllowEmbedding, ""},
      {"checked value empty", R"(<input name="allow_syndication" value="" checked>)",
       &RYoutubeUploadParameter::AllowSyndication, ""},
      {"selected year", R"(<select name="field_date_yr"><option value="1999">99<option value="2009" selected></select>)",
       &RYoutubeUploadParameter::DateYear, "2009"},
      {"selected option of another select", R"(<select name="x"><option value="5" selected></select>)",
       &RYoutubeUploadParameter::DateDay, "0"},
      {"option after the select closed",
       R"(<select name="field_date_mon"></select><option value="5" selected>)", &RYoutubeUploadParameter::DateMonth,
       "0"},
      {"no date chosen", R"(<select name="field_date_day"><option value="" selected>--</option></select>)",
       &RYoutubeUploadParameter::DateDay, "0"},
      {"tag never closed", R"(<input name="allow_comments" value="No" checked)",
       &RYoutubeUploadParameter::AllowComments, "No"},
  };
  for (const auto& c : cases) {
    RYoutubeUploadParameter record = Unknown();
    ParseEditPage(QString::fromUtf8(c.page), record);
    RYoutubeUploadParameter expected = Unknown();
    // The member pointer writes the expected value into the right field of an otherwise unchanged
    // record.
    expected.*c.field = QString::fromUtf8(c.value);
    EXPECT_EQ(record, expected) << c.name;
  }
}

// Entities are decoded once, and the category comes from the selected option, not the first one
// listed.
TEST(EditPage, TextsAreDecodedAndTheCategoryIsTheCategorySelects) {
  RYoutubeUploadParameter record = FromList();
  ParseEditPage(QStringLiteral(R"(<input name="field_myvideo_title" value="&lt;Fish&gt; &amp;amp; Chips">
<textarea name="field_myvideo_descr">Caf&eacute;</textarea><textarea name="field_myvideo_keywords">a&#32;b</textarea>
<select name="field_myvideo_categories"><option value="10" selected>Music</option><option value="22">People</option></select>
<select name="field_date_mon"><option value="3" selected>Mar</option></select>)"),
                record);
  // "&amp;amp;" loses only one level, giving "&amp;".
  EXPECT_EQ(record.Title, QStringLiteral("<Fish> &amp; Chips"));
  EXPECT_EQ(record.Description, QStringLiteral("Café"));
  EXPECT_EQ(record.Keywords, QStringLiteral("a b"));
  EXPECT_EQ(record.Category, QStringLiteral("10"));
  EXPECT_EQ(record.DateMonth, QStringLiteral("3"));
}

// With one or two assignments the last wins, with three or more the record keeps
// DefaultSessionToken, and assignments inside a comment are ignored.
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

// The title appears twice, so the list's title stays, while the description appears once and
// replaces the list's.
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
  // Both a null page and a sign-in page must leave the record equal to FromList().
  for (const QString& page : {QString(), QStringLiteral("<html>Please sign in</html>")}) {
    RYoutubeUploadParameter record = FromList();
    ParseEditPage(page, record);
    EXPECT_EQ(record, FromList());
  }
}

}  // namespace
}  // namespace tollimar::account
