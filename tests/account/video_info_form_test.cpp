/*
 * Exercises the form that edits a video's information. Open fills its fields from a record, Check
 * validates them, and Entered turns them back into a record to post. OpenedRecord returns a record
 * the form accepts as it is, so each case changes one thing and expects Check to fail on that
 * field. The category moves between its code and its display name through the category table, and
 * privacy and sharing values are normalised to the spellings the form shows.
 */
#include "account/video_info_form.h"

#include <gtest/gtest.h>

#include <functional>

namespace tollimar::account {
namespace {

// What an edit page typically gives: the row's texts, the page's token and
// still ids, a privacy in the list's spelling.
RYoutubeUploadParameter OpenedRecord() {
  // EditUrl and UploadKey are set only to show that Entered drops them. The padded title and the
  // capitalised privacy exercise trimming and normalising.
  RYoutubeUploadParameter record;
  SetDefaultUploadParameter(record);
  record.EditUrl = QStringLiteral("http://elsewhere.example/post");
  record.VideoId = QStringLiteral("vidB");
  record.SessionToken = QStringLiteral("tok%3D");
  record.CurrentStillId = QStringLiteral("2");
  record.StillId = QStringLiteral("3");
  record.UploadKey = QStringLiteral("not posted");
  record.Title = QStringLiteral(" Sea ");
  record.Keywords = QStringLiteral("fish");
  record.Description = QStringLiteral("A day");
  record.Category = QStringLiteral("10");
  record.Privacy = QStringLiteral("Private");
  record.AllowEmbedding = QStringLiteral("NO");
  return record;
}

TEST(VideoInfoForm, ChecksRunInOrderAndNameTheFirstFailingField) {
  struct Case {
    const char* name;
    std::function<void(VideoInfoForm&)> change;
    VideoInfoField field;
    const char* message;
  };
  // Checks stop at the first failure, in the order title, tags, category, description. The first
  // case blanks both title and tags yet names only the title. Whitespace-only text counts as
  // empty, and "---" means no category.
  const Case cases[] = {
      {"title before the rest",
       [](VideoInfoForm& f) {
         f.Edit_Title = QStringLiteral("  ");
         f.Edit_Keyword.clear();
       },
       VideoInfoField::Edit_Title, "Title ?"},
      {"tags", [](VideoInfoForm& f) { f.Edit_Keyword = QStringLiteral(" "); }, VideoInfoField::Edit_Keyword,
       "Tags ?"},
      {"no category", [](VideoInfoForm& f) { f.ComboBox_Category = QStringLiteral("---"); },
       VideoInfoField::ComboBox_Category, "Category ?"},
      {"description of spaces", [](VideoInfoForm& f) { f.Memo_Description = QStringLiteral("\n"); },
       VideoInfoField::Memo_Description, "Description ?"},
  };
  for (const Case& c : cases) {
    VideoInfoForm form;
    form.Open(OpenedRecord());
    // Each case starts from a form that passes, so any failure comes from its own change alone.
    ASSERT_TRUE(form.Check()) << c.name;
    c.change(form);
    const VideoInfoCheck check = form.Check();
    EXPECT_FALSE(check) << c.name;
    EXPECT_EQ(check.Field, c.field) << c.name;
    EXPECT_EQ(check.Status.Error(), QLatin1String(c.message)) << c.name;
  }
}

TEST(VideoInfoForm, OpensWithTheRecordAndPostsItsIdTokenAndStills) {
  VideoInfoForm form;
  form.Open(OpenedRecord());
  // Category code 10 opens under its name Music, "Private" becomes "private", "NO" becomes "No",
  // and with the default dates the date-recorded box starts unchecked.
  EXPECT_EQ(form.ComboBox_Category, QStringLiteral("Music"));
  EXPECT_EQ(form.Sharing.BroadcastOptions, QStringLiteral("private"));
  EXPECT_EQ(form.Sharing.Embedding, QStringLiteral("No"));
  EXPECT_FALSE(form.Sharing.DateTimePicker_DateRecordedChecked);

  // Keywords are trimmed only at the ends, keeping the inner double space. The category name
  // matches without regard to case, so "news & POLITICS" posts as code 25.
  form.Edit_Keyword = QStringLiteral(" fish  chips ");
  form.ComboBox_Category = QStringLiteral("news & POLITICS");
  RYoutubeUploadParameter expected;
  SetDefaultUploadParameter(expected);
  expected.VideoId = QStringLiteral("vidB");
  expected.SessionToken = QStringLiteral("tok%3D");
  expected.CurrentStillId = QStringLiteral("2");
  expected.StillId = QStringLiteral("3");
  expected.Title = QStringLiteral("Sea");
  expected.Keywords = QStringLiteral("fish  chips");
  expected.Description = QStringLiteral("A day");
  expected.Category = QStringLiteral("25");
  expected.Privacy = QStringLiteral("private");
  expected.AllowEmbedding = QStringLiteral("No");
  EXPECT_EQ(form.Entered(), expected);

  // A category code outside the list opens as no category.
  RYoutubeUploadParameter unknown = OpenedRecord();
  // The embedding value is still normalised when the category falls back to "---".
  unknown.Category = QStringLiteral("99");
  form.Open(unknown);
  EXPECT_EQ(form.ComboBox_Category, QStringLiteral("---"));
  EXPECT_EQ(form.Sharing.Embedding, QStringLiteral("No"));
}

}  // namespace
}  // namespace tollimar::account
