/*
 * Turns command-line sharing options into record fields. ChoiceOptions is one table of the six
 * allow_* options, giving each one's record field and allowed values. SharingCommandLineOptions
 * builds parser options from it, ApplySharingOptions writes the parsed values into a record, and
 * UnknownSharingRefusal lists the sharing fields that are still empty. The options must be added
 * to the parser, and the arguments processed, before ApplySharingOptions reads them.
 */
#include "account/sharing_options.h"

#include <QDate>
#include <QStringList>

#include <algorithm>
#include <array>

namespace tollimar::account {
namespace {

struct ChoiceOption {
  const char* name;
  QString RYoutubeUploadParameter::*field;
  const char* choices;  // allowed values, "|" separated
};

// Function-local static, so the table is built once. Its order sets the order of the help entries
// and of the names in a refusal.
const std::array<ChoiceOption, 6>& ChoiceOptions() {
  static const std::array<ChoiceOption, 6> options{{
      {"comments", &RYoutubeUploadParameter::AllowComments, "Yes|Friends|Kinda|No"},
      {"comment-voting", &RYoutubeUploadParameter::AllowCommentRatings, "Yes|No"},
      {"responses", &RYoutubeUploadParameter::AllowResponses, "Yes|Kinda|No"},
      {"ratings", &RYoutubeUploadParameter::AllowRatings, "Yes|No"},
      {"embedding", &RYoutubeUploadParameter::AllowEmbedding, "Yes|No"},
      {"syndication", &RYoutubeUploadParameter::AllowSyndication, "Yes|No"},
  }};
  return options;
}

// Serves both as the option's name and as the Privacy value it sets.
const QString kPrivate = QStringLiteral("private");
const QString kRecorded = QStringLiteral("recorded");

}  // namespace

QList<QCommandLineOption> SharingCommandLineOptions() {
  // --private is a flag without a value. --recorded takes one value, named YYYY-MM-DD in the help.
  QList<QCommandLineOption> options{
      QCommandLineOption(kPrivate, QStringLiteral("Make the video private.")),
      QCommandLineOption(kRecorded, QStringLiteral("Recording date."), QStringLiteral("YYYY-MM-DD")),
  };
  // The allowed list is used both in the help text and as the value name, giving for example
  // "Allow ratings: Yes|No."
  for (const ChoiceOption& option : ChoiceOptions())
    options.append(QCommandLineOption(QString::fromLatin1(option.name),
                                      QStringLiteral("Allow %1: %2.").arg(QString::fromLatin1(option.name),
                                                                          QString::fromLatin1(option.choices)),
                                      QString::fromLatin1(option.choices)));
  return options;
}

bool ApplySharingOptions(const QCommandLineParser& parser, RYoutubeUploadParameter& record, QString& error) {
  // This only sets private. Without the flag, the record's Privacy stays as it was.
  if (parser.isSet(kPrivate)) record.Privacy = kPrivate;
  for (const ChoiceOption& option : ChoiceOptions()) {
    const QString name = QString::fromLatin1(option.name);
    if (!parser.isSet(name)) continue;
    const QString given = parser.value(name);
    const QStringList choices = QString::fromLatin1(option.choices).split(QLatin1Char('|'));
    // Case-insensitive match against the allowed spellings. The table's spelling is stored, so
    // "--ratings no" stores "No".
    const auto chosen = std::find_if(choices.begin(), choices.end(), [&](const QString& choice) {
      return choice.compare(given, Qt::CaseInsensitive) == 0;
    });
    // Returns at the first bad value. Options earlier in the loop have already been written to the
    // record.
    if (chosen == choices.end()) {
      error = QStringLiteral("--%1 takes %2, not \"%3\"").arg(name, QString::fromLatin1(option.choices), given);
      return false;
    }
    record.*option.field = *chosen;
  }
  if (parser.isSet(kRecorded)) {
    const QString given = parser.value(kRecorded);
    // Qt::ISODate expects YYYY-MM-DD and rejects impossible days, so "2009-02-30" is refused.
    const QDate date = QDate::fromString(given, Qt::ISODate);
    if (!date.isValid()) {
      error = QStringLiteral("--recorded takes a date YYYY-MM-DD, not \"%1\"").arg(given);
      return false;
    }
    record.DateYear = QString::number(date.year());
    record.DateMonth = QString::number(date.month());
    record.DateDay = QString::number(date.day());
  }
  return true;
}

QString UnknownSharingRefusal(const RYoutubeUploadParameter& record) {
  QStringList missing;
  if (record.Privacy.isEmpty()) missing.append(QStringLiteral("--private or --public"));
  for (const ChoiceOption& option : ChoiceOptions())
    if ((record.*option.field).isEmpty()) missing.append(QStringLiteral("--") + QString::fromLatin1(option.name));
  // An empty text means nothing is missing; callers test isEmpty.
  if (missing.isEmpty()) return QString();
  // Singular or plural wording depends on the count. With an empty Privacy and AllowRatings, the
  // list reads "--private or --public, --ratings".
  return QStringLiteral("the site does not show the current value of %1; give %2 so that nothing is changed "
                        "that was not asked for (nothing was sent)")
      .arg(missing.size() == 1 ? QStringLiteral("this sharing option") : QStringLiteral("these sharing options"),
           missing.join(QStringLiteral(", ")));
}

}  // namespace tollimar::account
