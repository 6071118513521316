/*
 * Builds a default upload record, seeds it with the current choices, applies the command-line
 * sharing options to it and shows the result back on the choices.
 */
#include "cli/sharing_choice_options.h"

#include "account/sharing_options.h"

namespace tollimar::cli {

bool ChooseSharingOptions(const QCommandLineParser& parser, account::SharingChoices& choices, QString& error) {
  RYoutubeUploadParameter record;
  SetDefaultUploadParameter(record);
  choices.ApplyTo(record);
  if (!account::ApplySharingOptions(parser, record, error)) return false;
  choices.ShowRecord(record);
  return true;
}

}  // namespace tollimar::cli
