/*
 * Maps sharing options onto fields of SharingChoices. Each choice option pairs an option name with
 * a member pointer. The sharing group that holds the same pointer supplies the valid button
 * values, both for the help text and for the check. Choices are made on a copy and written back
 * only when every option is valid.
 */
#include "cli/sharing_options.h"

#include <QDate>
#include <QStringList>

namespace tollimar::cli {
namespace {

using account::SharingButton;
using account::SharingChoices;
using account::SharingGroup;

struct ChoiceOption {
  const char* name;
  // Compared with each group's Choice to find the group that belongs to the option.
  QString SharingChoices::*choice;
};

constexpr ChoiceOption kChoiceOptions[] = {
    {"comments", &SharingChoices::Comments},     {"comment-voting", &SharingChoices::CommentVoting},
    {"responses", &SharingChoices::VideoResponses}, {"ratings", &SharingChoices::Ratings},
    {"embedding", &SharingChoices::Embedding},   {"syndication", &SharingChoices::Syndication},
};

const QString kPrivate = QStringLiteral("private");
const QString kRecorded = QStringLiteral("recorded");

const SharingGroup& GroupOf(QString SharingChoices::*choice) {
  const QList<SharingGroup>& groups = account::SharingGroups();
  for (const SharingGroup& group : groups)
    if (group.Choice == choice) return group;
  return groups.first();  // not reached: every option has its group
}

// The values of the group's buttons, "|" separated.
QString ValuesOf(const SharingGroup& group) {
  QStringList values;
  for (const SharingButton& button : group.Buttons) values.append(button.Value);
  return values.join(QLatin1Char('|'));
}

}  // namespace

QList<QCommandLineOption> SharingCommandLineOptions() {
  QList<QCommandLineOption> options{
      QCommandLineOption(kPrivate, QStringLiteral("Make the video private.")),
      QCommandLineOption(kRecorded, QStringLiteral("Recording date."), QStringLiteral("YYYY-MM-DD")),
  };
  for (const ChoiceOption& option : kChoiceOptions) {
    const QString values = ValuesOf(GroupOf(option.choice));
    // The "|"-joined values appear in the description and also serve as the option's value name in
    // help.
    options.append(QCommandLineOption(QString::fromLatin1(option.name),
                                      QStringLiteral("Allow %1: %2.").arg(QString::fromLatin1(option.name), values),
                                      values));
  }
  return options;
}

bool ChooseSharingOptions(const QCommandLineParser& parser, SharingChoices& choices, QString& error) {
  // Working on a copy is what leaves the caller's choices unchanged when any later option fails.
  SharingChoices chosen = choices;
  // --private stores the literal "private", not a value looked up in a group.
  if (parser.isSet(kPrivate)) chosen.BroadcastOptions = kPrivate;
  for (const ChoiceOption& option : kChoiceOptions) {
    const QString name = QString::fromLatin1(option.name);
    if (!parser.isSet(name)) continue;
    const QString given = parser.value(name);
    const SharingGroup& group = GroupOf(option.choice);
    const SharingButton* match = nullptr;
    for (const SharingButton& button : group.Buttons)
      if (button.Value.compare(given, Qt::CaseInsensitive) == 0) match = &button;
    if (!match) {
      error = QStringLiteral("--%1 takes %2, not \"%3\"").arg(name, ValuesOf(group), given);
      return false;
    }
    chosen.*option.choice = match->Value;
  }
  if (parser.isSet(kRecorded)) {
    const QString given = parser.value(kRecorded);
    // A malformed or impossible date fails isValid and is refused.
    const QDate date = QDate::fromString(given, Qt::ISODate);
    if (!date.isValid()) {
      error = QStringLiteral("--recorded takes a date YYYY-MM-DD, not \"%1\"").arg(given);
      return false;
    }
    chosen.DateTimePicker_DateRecorded = date;
    // Giving a date also ticks the recorded-date box.
    chosen.DateTimePicker_DateRecordedChecked = true;
  }
  choices = chosen;
  return true;
}

}  // namespace tollimar::cli
