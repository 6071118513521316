// tollimar-cli probe: the media description of a file, as the converter
// reads it.

#include "cli/command_registry.h"
#include "cli/exit_codes.h"
#include "cli/options.h"
#include "cli/output.h"
#include "convert/probe_job.h"
#include "platform/program_folder.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tollimar::cli {
namespace {

int RunProbe(CommandContext& context) {
  QCommandLineParser parser;
  parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("a media file"));
  if (auto code = ParseCommandLine(context, parser)) return *code;
  const QStringList args = parser.positionalArguments();
  if (args.size() != 1) return UsageError(context, QStringLiteral("expected one FILE"));

  // DescribeMediaFile is given the LibAV folder next to the program. Its Outcome carries either
  // the description lines or an error text.
  const Outcome<QStringList> described = DescribeMediaFile(args.first(), BesideProgram(QStringLiteral("LibAV")));
  if (!described) {
    // A file that cannot be described prints the reason and exits 1, as the help text says.
    PrintError(QStringLiteral("tollimar-cli probe: ") + described.Error());
    return kExitFailed;
  }
  const QStringList& lines = described.Value();
  if (context.json) {
    // With --json all lines go into one object under "lines", not one object per line.
    PrintJson(QJsonObject{{QStringLiteral("lines"), QJsonArray::fromStringList(lines)}});
  } else {
    for (const QString& line : lines) PrintLine(line);
  }
  return kExitOk;
}

// Registers "probe" with its usage line and help text.
const CommandRegistrar registrar({QStringLiteral("probe"), QStringLiteral("probe FILE"),
                                  QStringLiteral("Print the media description of FILE: format, size, duration, bit "
                                                 "rate, tags and streams (exit 1 when it cannot be opened)."),
                                  &RunProbe});

}  // namespace
}  // namespace tollimar::cli
