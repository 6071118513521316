#include "cleaning/file_shredder.h"
#include "cli/command_registry.h"
#include "cli/exit_codes.h"
#include "cli/interrupt.h"
#include "cli/options.h"
#include "cli/output.h"

#include <QFile>
#include <QJsonObject>

namespace tollimar::cli {
namespace {

int RunShred(CommandContext& context) {
  QCommandLineParser parser;
  parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Files to shred."),
                               QStringLiteral("FILE..."));
  if (const auto code = ParseCommandLine(context, parser)) return *code;
  const QStringList files = parser.positionalArguments();
  if (files.isEmpty()) return UsageError(context, QStringLiteral("no file given"));

  bool all_ok = true;
  for (const QString& file : files) {
    if (Interrupted()) break;
    const bool ok = cleaning::ShredFile(QFile::encodeName(file).toStdString(), 1);
    all_ok = all_ok && ok;
    if (context.json)
      PrintJson(QJsonObject{{QStringLiteral("Path"), file}, {QStringLiteral("ok"), ok}});
    else if (ok)
      PrintLine(QStringLiteral("Shredded ") + file);
    else
      PrintError(cleaning::ShredErrorText(file));
  }
  return all_ok ? kExitOk : kExitFailed;
}

const CommandRegistrar kRegistrar({
    QStringLiteral("shred"),
    QStringLiteral("shred FILE..."),
    QStringLiteral("Overwrites each file with a pattern, renames it and deletes it (unrecoverable)."),
    RunShred,
});

}  // namespace
}  // namespace tollimar::cli
