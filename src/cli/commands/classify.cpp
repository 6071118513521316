// tollimar-cli classify: what a video address is and the file it downloads to.

#include "cli/command_registry.h"
#include "cli/exit_codes.h"
#include "cli/options.h"
#include "cli/output.h"
#include "sites/video_address.h"

#include <QJsonObject>

namespace tollimar::cli {
namespace {

// Parses exactly one address and hands it to ClassifyVideoAddress. The six fields are printed
// either as one JSON object or as six aligned "Name: value" lines.
int RunClassify(CommandContext& context) {
  QCommandLineParser parser;
  parser.addPositionalArgument(QStringLiteral("ADDRESS"), QStringLiteral("a video page address or a direct link"));
  if (auto code = ParseCommandLine(context, parser)) return *code;
  const QStringList args = parser.positionalArguments();
  // An unquoted address can be split by the shell into several arguments (for example at &), which
  // makes more than one and gives this error.
  if (args.size() != 1) return UsageError(context, QStringLiteral("expected one ADDRESS (quote it)"));

  const sites::VideoAddressInfo info = sites::ClassifyVideoAddress(args.first());
  // The kind is turned into its name text, so text and JSON output show the same word.
  const QString kind = sites::VideoSiteKindName(info.Kind);
  if (context.json) {
    PrintJson(QJsonObject{{QStringLiteral("Kind"), kind},
                          {QStringLiteral("VideoId"), info.VideoId},
                          {QStringLiteral("FileName"), info.FileName},
                          {QStringLiteral("SourceExt"), info.SourceExt},
                          {QStringLiteral("ConvertAllowed"), info.ConvertAllowed},
                          {QStringLiteral("DisplayText"), info.DisplayText}});
  } else {
    PrintLine(QStringLiteral("Kind:           ") + kind);
    PrintLine(QStringLiteral("VideoId:        ") + info.VideoId);
    PrintLine(QStringLiteral("FileName:       ") + info.FileName);
    PrintLine(QStringLiteral("SourceExt:      ") + info.SourceExt);
    // Text output shows yes or no; JSON output keeps ConvertAllowed as a boolean.
    PrintLine(QStringLiteral("ConvertAllowed: ") + QLatin1String(info.ConvertAllowed ? "yes" : "no"));
    PrintLine(QStringLiteral("DisplayText:    ") + info.DisplayText);
  }
  // Once one address is given the command always ends with success, because the classification has
  // no failure path here.
  return kExitOk;
}

const CommandRegistrar registrar({QStringLiteral("classify"), QStringLiteral("classify ADDRESS"),
                                  QStringLiteral("Tell which video site an address belongs to, its video id and "
                                                 "the default download file name."),
                                  &RunClassify});

}  // namespace
}  // namespace tollimar::cli
