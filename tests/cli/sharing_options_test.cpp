/*
 * Sends command-line arguments through the sharing options' parser into a SharingChoices record,
 * then compares the record's groups and recording date as one list of strings. The tests check
 * three things: each group is stored in the site's own spelling, absent options keep what the
 * record held, and a refused value names its option and changes nothing. Choose mirrors the
 * program's order: parse first, then choose, with errors from either step returned as text.
 */
#include "cli/sharing_options.h"

#include <gtest/gtest.h>

namespace tollimar::cli {
namespace {

using account::SharingChoices;

// Parses the arguments and chooses them on `choices`.
bool Choose(const QStringList& args, SharingChoices& choices, QString& error) {
  QCommandLineParser parser;
  parser.addOptions(SharingCommandLineOptions());
  // QCommandLineParser takes the first element as the program name, so "cli" goes in front.
  // Without it, the first test argument would be dropped.
  if (!parser.parse(QStringList{QStringLiteral("cli")} + args)) {
    error = parser.errorText();
    return false;
  }
  // This runs only after a clean parse, so unknown options are reported in the parser's own error
  // text.
  return ChooseSharingOptions(parser, choices, error);
}

// The groups and the date of the options page, for comparing.
QStringList Shown(const SharingChoices& c) {
  // The date joins the list only when its checked flag is set. Otherwise the entry is empty, so an
  // unchecked date compares equal whatever value it holds.
  return {c.BroadcastOptions, c.Comments, c.CommentVoting, c.VideoResponses, c.Ratings, c.Embedding, c.Syndication,
          c.DateTimePicker_DateRecordedChecked ? c.DateTimePicker_DateRecorded.toString(Qt::ISODate) : QString()};
}

TEST(SharingOptions, SetEveryGroupInTheSitesSpelling) {
  SharingChoices choices;
  QString error;
  ASSERT_TRUE(Choose({"--private", "--comments", "friends", "--comment-voting", "NO", "--responses", "kinda",
                      "--ratings", "No", "--embedding", "no", "--syndication", "No", "--recorded", "2009-03-05"},
                     choices, error))
      << error.toStdString();
  // Values given in any case come back in one spelling: "friends" becomes "Friends", "NO" becomes
  // "No" and "kinda" becomes "Kinda". `--private` sets the broadcast group to "private".
  EXPECT_EQ(Shown(choices),
            (QStringList{"private", "Friends", "No", "Kinda", "No", "No", "No", "2009-03-05"}));
}

TEST(SharingOptions, NoOptionsKeepTheChoices) {
  SharingChoices choices;
  choices.Ratings = QStringLiteral("No");
  QString error;
  ASSERT_TRUE(Choose({}, choices, error));
  // A fresh record's defaults, except Ratings, which was set to "No" before parsing and stays so.
  EXPECT_EQ(Shown(choices), (QStringList{"public", "Yes", "Yes", "Kinda", "No", "Yes", "Yes", QString()}));
}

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
      // A refused value leaves what was chosen before it unchanged.
      {{"--private", "--ratings", "No", "--embedding", "Maybe"}, "--embedding"},
  };
  for (const auto& c : cases) {
    SharingChoices choices;
    // The defaults are taken before choosing so that partial changes show up. In the last case
    // `--private` and `--ratings` come before the refused `--embedding`, and the record must still
    // equal its defaults.
    const QStringList before = Shown(choices);
    QString error;
    EXPECT_FALSE(Choose(c.args, choices, error)) << c.args.join(' ').toStdString();
    EXPECT_TRUE(error.contains(QString::fromLatin1(c.named))) << error.toStdString();
    EXPECT_EQ(Shown(choices), before) << c.args.join(' ').toStdString();
  }
}

}  // namespace
}  // namespace tollimar::cli
