/*
 * Checks how a video-edit record is built from a listed row, and how a confirmed edit is merged
 * with the opened record. VideoEditFromRow starts from the upload defaults, copies the row's id
 * and texts, normalises the privacy and blanks the sharing options the list never shows.
 * ConfirmedVideoEdit takes what the user entered but keeps the opened record's id, token and still
 * ids. UnknownSharingFields then names, by their posted form fields, the options that are still
 * blank.
 */
#include "account/video_edit_record.h"

#include <gtest/gtest.h>

namespace tollimar::account {
namespace {

TEST(VideoEditRecord, StartsFromTheRowAndKeepsTheOpenedIdsWhenConfirmed) {
  RWebVideoItem row;
  row.vid = QStringLiteral("vid1");
  row.Title = QStringLiteral("Listed title");
  row.Description = QStringLiteral("Listed description");
  row.Privacy = QStringLiteral("  Private \n");
  row.Views = QStringLiteral("12");
  // Views is set on the row but has no place in the expected record, so it is not carried over.
  // The privacy "  Private \n" is trimmed and lowercased to private.
  RYoutubeUploadParameter opened = VideoEditFromRow(row);
  RYoutubeUploadParameter expected;
  SetDefaultUploadParameter(expected);
  expected.VideoId = QStringLiteral("vid1");
  expected.Title = QStringLiteral("Listed title");
  expected.Description = QStringLiteral("Listed description");
  expected.Privacy = QStringLiteral("private");
  // Not shown by the list: unknown until the edit page is read.
  for (QString* option : {&expected.AllowComments, &expected.AllowCommentRatings, &expected.AllowResponses,
                          &expected.AllowRatings, &expected.AllowEmbedding, &expected.AllowSyndication})
    option->clear();
  EXPECT_EQ(opened, expected);

  opened.SessionToken = QStringLiteral("page-token==");
  opened.CurrentStillId = QStringLiteral("2");
  opened.StillId = QStringLiteral("3");
  RYoutubeUploadParameter entered;
  SetDefaultUploadParameter(entered);
  entered.Title = QStringLiteral("New title");
  entered.EditUrl = QStringLiteral("http://elsewhere.example/");
  entered.VideoId = QStringLiteral("other");
  // The entered VideoId and EditUrl are overridden: the id comes back as vid1 and EditUrl ends up
  // empty. SessionToken and both still ids come from the opened record.
  const RYoutubeUploadParameter posted = ConfirmedVideoEdit(opened, entered);
  RYoutubeUploadParameter want = entered;
  want.EditUrl.clear();
  want.VideoId = QStringLiteral("vid1");
  want.SessionToken = QStringLiteral("page-token==");
  want.CurrentStillId = QStringLiteral("2");
  want.StillId = QStringLiteral("3");
  EXPECT_EQ(posted, want);
}

// Privacy is kept only when, after trimming and ignoring case, it reads public or private.
// Unlisted, trailing punctuation and empty text all leave it empty.
TEST(VideoEditRecord, PrivacyIsTakenFromTheRowOnlyWhenItNamesOne) {
  const struct {
    const char* shown;
    const char* privacy;
  } cases[] = {{"Public ", "public"}, {"PRIVATE", "private"}, {"", ""}, {"Unlisted", ""}, {"Public!", ""}};
  for (const auto& c : cases) {
    RWebVideoItem row;
    row.Privacy = QString::fromUtf8(c.shown);
    EXPECT_EQ(VideoEditFromRow(row).Privacy, QString::fromUtf8(c.privacy)) << c.shown;
  }
}

TEST(VideoEditRecord, SharingOptionsLeftUnknownAreNamedByTheirPostedField) {
  const struct {
    QString RYoutubeUploadParameter::*unknown;  // null: all known
    const char* field;
  } cases[] = {
      {nullptr, nullptr},
      {&RYoutubeUploadParameter::Privacy, "field_privacy"},
      {&RYoutubeUploadParameter::AllowComments, "allow_comments"},
      {&RYoutubeUploadParameter::AllowCommentRatings, "allow_comment_ratings"},
      {&RYoutubeUploadParameter::AllowResponses, "allow_responses"},
      {&RYoutubeUploadParameter::AllowRatings, "allow_ratings"},
      {&RYoutubeUploadParameter::AllowEmbedding, "allow_embedding"},
      {&RYoutubeUploadParameter::AllowSyndication, "allow_syndication"},
      // A recording date the site did not show is no date, never unknown.
      {&RYoutubeUploadParameter::DateYear, nullptr},
  };
  // Each case clears one field of an otherwise default record and expects exactly that field to be
  // reported, under its form name such as field_privacy.
  for (const auto& c : cases) {
    RYoutubeUploadParameter record;
    SetDefaultUploadParameter(record);
    if (c.unknown) (record.*c.unknown).clear();
    EXPECT_EQ(UnknownSharingFields(record), c.field ? QStringList{QString::fromLatin1(c.field)} : QStringList())
        << (c.field ? c.field : "none");
  }
  RWebVideoItem row;
  // An empty row leaves privacy empty as well as the six cleared options, giving seven fields in
  // all.
  EXPECT_EQ(UnknownSharingFields(VideoEditFromRow(row)).size(), 7);
}

}  // namespace
}  // namespace tollimar::account
