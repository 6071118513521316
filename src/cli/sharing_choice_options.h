#pragma once

#include "account/sharing_choices.h"

#include <QCommandLineParser>
#include <QString>

namespace tollimar::cli {

// The sharing options of the command line (account/sharing_options.h)
// chosen on a form's options page. False with a message naming the option
// when a value is not one of its choices; the choices are then unchanged.
bool ChooseSharingOptions(const QCommandLineParser& parser, account::SharingChoices& choices, QString& error);

}  // namespace tollimar::cli
