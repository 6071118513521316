/*
 * Shared parsing and usage-error reporting for the commands; both take the synopsis from the
 * registry entry of the running command.
 */
#include "cli/options.h"

#include "cli/exit_codes.h"
#include "cli/output.h"

namespace tollimar::cli {
namespace {

QString Synopsis(const CommandContext& context) {
  const CommandInfo* info = FindCommand(context.name);
  // An unknown name gives an empty synopsis line.
  return info ? QStringLiteral("usage: tollimar-cli ") + info->synopsis : QString();
}

}  // namespace

std::optional<int> ParseCommandLine(CommandContext& context, QCommandLineParser& parser) {
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Show this help."));
  parser.addOption(help);
  QStringList argv = context.args;
  // The parser takes the first element as the program name, so the command's full name goes there.
  argv.prepend(QStringLiteral("tollimar-cli ") + context.name);
  if (!parser.parse(argv)) return UsageError(context, parser.errorText());
  if (parser.isSet(help)) {
    const CommandInfo* info = FindCommand(context.name);
    if (info) PrintLine(info->summary);
    PrintLine(Synopsis(context));
    QString text = parser.helpText();
    // Qt's help text opens with its own usage line; everything before "Options:" is cut so the
    // registry synopsis printed above stands in its place.
    const int options_at = text.indexOf(QStringLiteral("Options:"));
    if (options_at >= 0) text = text.mid(options_at);
    PrintLine(text.trimmed());
    return kExitOk;
  }
  return std::nullopt;
}

int UsageError(const CommandContext& context, const QString& message) {
  PrintError(QStringLiteral("tollimar-cli %1: %2").arg(context.name, message));
  PrintError(Synopsis(context));
  return kExitUsage;
}

}  // namespace tollimar::cli
