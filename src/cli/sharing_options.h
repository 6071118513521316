#pragma once

// The sharing options of an upload or an edit as a command line names them,
// chosen on the form's options page (account/sharing_choices.h):
//   --private                      "Broadcast Options": private
//   --comments Yes|Friends|Kinda|No, --comment-voting Yes|No,
//   --responses Yes|Kinda|No, --ratings Yes|No, --embedding Yes|No,
//   --syndication Yes|No           the other option groups
//   --recorded YYYY-MM-DD          the recording date, ticked
// Values are accepted in any letter case and chosen in the site's spelling.

#include "account/sharing_choices.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>

namespace tollimar::cli {

QList<QCommandLineOption> SharingCommandLineOptions();

// Chooses the options that are set. False with a message naming the option
// when a value is none of its choices; the choices are then unchanged.
bool ChooseSharingOptions(const QCommandLineParser& parser, account::SharingChoices& choices, QString& error);

}  // namespace tollimar::cli
