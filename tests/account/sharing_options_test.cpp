/*
 * Tests the sharing command-line options: they are parsed with QCommandLineParser and applied over
 * a default upload record. Choices are accepted in any letter case and stored in the site's
 * spelling. Bad values fail with the option named in the error. UnknownSharingRefusal names the
 * options that would have to be given for each setting left empty.
 */
#include "account/sharing_options.h"

#include <gtest/gtest.h>

namespace tollimar::account {
namespace {

// Parses the arguments and applies them to a default record.
bool Apply(const QStringList& args, RYoutubeUploadParameter& record, QString& error) {
  QCommandLineParser parser;
  parser.addOptions(SharingCommandLineOptions());
  // A program name is put first because the parser treats the first argument as the program, not
  // an option.
  if (!parser.parse(QStringList{QStringLiteral("cli")} + args)) {
    error = parser.errorText();
    return false;
  }
  // The defaults are set only after parsing succeeds, so a parse error leaves record as the caller
  // passed it.
  SetDefaultUploadParameter(record);
  return ApplySharingOptions(parser, record, error);
}

TEST(SharingOptions, SetEveryFieldInTheSitesSpelling) {
  RYoutubeUploadParameter record;
  QString error;
  // The mixed-case input comes out capitalised, privacy in lower case, and the date split into
  // year, month and day without leading zeros.
  ASSERT_TRUE(Apply({"--private", "--comments", "friends", "--comment-voting", "NO", "--responses", "kinda",
                     "--ratings", "No", "--embedding", "no", "--syndication", "No", "--recorded", "2009-03-05"},
                    record, error))
      << error.toStdString();
  RYoutubeUploadParameter expected;
  SetDefaultUploadParameter(expected);
  expected.Privacy = QStringLiteral("private");
  expected.AllowComments = QStringLiteral("Friends");
  expected.AllowCommentRatings = QStringLiteral("No");
  expected.AllowResponses = QStringLiteral("Kinda");
  expected.AllowRatings = QStringLiteral("No");
  expected.AllowEmbedding = QStringLiteral("No");
  expected.AllowSyndication = QStringLiteral("No");
  expected.DateYear = QStringLiteral("2009");
  expected.DateMonth = QStringLiteral("3");
  expected.DateDay = QStringLiteral("5");
  EXPECT_EQ(record, expected);
}

TEST(SharingOptions, NoOptionsKeepTheDefaults) {
  RYoutubeUploadParameter record;
  QString error;
  ASSERT_TRUE(Apply({}, record, error));
  RYoutubeUploadParameter expected;
  SetDefaultUploadParameter(expected);
  EXPECT_EQ(record, expected);
}

// Each value fails: a choice that option does not offer, an impossible date (2009-02-30), and text
// that is not a date. The error must name the option.
TEST(SharingOptions, ValuesOutsideTheChoicesAreRefusedByName) {
  const struct {
    QStringList args;
    const char* named;
  } cases[] = {
      {{"--comments", "Maybe"}, "--comments"},
      {{"--comment-voting", "Kinda"}, "--comment-voting"},
      {{"--responses", "Friends"}, "--responses"},
      {{"--recorded", "2009-02-30"}, "--recorded"},
      {{"--recorded", "yesterday"}, "--recorded"},
  };
  for (const auto& c : cases) {
    RYoutubeUploadParameter record;
    QString error;
    EXPECT_FALSE(Apply(c.args, record, error)) << c.args.join(' ').toStdString();
    EXPECT_TRUE(error.contains(QString::fromLatin1(c.named))) << error.toStdString();
  }
}

TEST(SharingOptions, AnEditWithAnUnknownOptionIsRefusedNamingWhatToGive) {
  const struct {
    QString RYoutubeUploadParameter::*unknown;  // null: all known
    const char* named;
  } cases[] = {
      {nullptr, nullptr},
      {&RYoutubeUploadParameter::Privacy, "--private or --public"},
      {&RYoutubeUploadParameter::AllowComments, "--comments"},
      {&RYoutubeUploadParameter::AllowCommentRatings, "--comment-voting"},
      {&RYoutubeUploadParameter::AllowResponses, "--responses"},
      {&RYoutubeUploadParameter::AllowRatings, "--ratings"},
      {&RYoutubeUploadParameter::AllowEmbedding, "--embedding"},
      {&RYoutubeUploadParameter::AllowSyndication, "--syndication"},
  };
  for (const auto& c : cases) {
    RYoutubeUploadParameter record;
    SetDefaultUploadParameter(record);
    // Clearing one field through its member pointer makes just that setting unknown.
    if (c.unknown) (record.*c.unknown).clear();
    const QString refusal = UnknownSharingRefusal(record);
    if (!c.named) {
      EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
      continue;
    }
    EXPECT_TRUE(refusal.contains(QString::fromLatin1(c.named))) << refusal.toStdString();
    // The count of "--" must equal the expected text's count, so no other option may be named;
    // privacy accounts for two.
    EXPECT_EQ(refusal.count(QStringLiteral("--")), QString::fromLatin1(c.named).count(QStringLiteral("--")))
        << refusal.toStdString();
  }
  // A recording date the site did not show is no date, never a refusal.
  RYoutubeUploadParameter noDate;
  SetDefaultUploadParameter(noDate);
  EXPECT_TRUE(UnknownSharingRefusal(noDate).isEmpty());
}

}  // namespace
}  // namespace tollimar::account
