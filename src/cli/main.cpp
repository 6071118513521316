/*
 * Entry point of tollimar-cli. After the Qt core application and the interrupt handler are set up,
 * --json is stripped from the arguments. The rest are checked for the global --help, --version and
 * help forms, then handed to the registered command found by name. The command's code is returned
 * unless a signal arrived, which turns it into 130.
 */
#include "cli/command_registry.h"
#include "cli/exit_codes.h"
#include "cli/interrupt.h"
#include "cli/output.h"
#include "tollimar_version.h"

#include <QCoreApplication>

namespace tollimar::cli {
namespace {

void PrintUsage() {
  PrintLine(QStringLiteral("Tollimar %1: downloads, conversions and uploads of web video, "
                           "and the tools around them.").arg(QStringLiteral(TOLLIMAR_VERSION)));
  PrintLine(QStringLiteral("usage: tollimar-cli [--json] COMMAND [ARGS...]"));
  PrintLine(QString());
  PrintLine(QStringLiteral("Commands:"));
  for (const CommandInfo& info : Commands())
    PrintLine(QStringLiteral("  %1\n      %2").arg(info.synopsis, info.summary));
  PrintLine(QString());
  PrintLine(QStringLiteral("Global options:"));
  PrintLine(QStringLiteral("  --json      one JSON object per line instead of text"));
  PrintLine(QStringLiteral("  --help      this help; 'tollimar-cli COMMAND --help' for a command"));
  PrintLine(QStringLiteral("  --version   the program's version"));
  PrintLine(QString());
  PrintLine(QStringLiteral("Exit codes: 0 success, 1 the work failed, 2 usage error, 130 interrupted."));
}

// Removes the global --json from the arguments (up to a "--") and reports it.
bool TakeJsonFlag(QStringList& args) {
  bool json = false;
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--")) break;
    if (args[i] == QLatin1String("--json")) {
      json = true;
      // removeAt(i--) keeps the index on the element that moved into place, so repeated --json
      // flags are all removed; arguments after "--" are left to the command.
      args.removeAt(i--);
    }
  }
  return json;
}

int Dispatch(QStringList args) {
  const bool json = TakeJsonFlag(args);
  // No command at all prints the usage and counts as a usage error, unlike an explicit --help.
  if (args.isEmpty()) {
    PrintUsage();
    return kExitUsage;
  }
  const QString first = args.takeFirst();
  if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
    PrintUsage();
    return kExitOk;
  }
  if (first == QLatin1String("--version")) {
    PrintLine(QStringLiteral("tollimar-cli %1").arg(QStringLiteral(TOLLIMAR_VERSION)));
    return kExitOk;
  }
  QString name = first;
  if (first == QLatin1String("help")) {
    if (args.isEmpty()) {
      PrintUsage();
      return kExitOk;
    }
    // "help NAME" becomes "NAME --help"; any further arguments are dropped.
    name = args.takeFirst();
    args = QStringList{QStringLiteral("--help")};
  }
  const CommandInfo* info = FindCommand(name);
  if (!info) {
    PrintError(QStringLiteral("tollimar-cli: unknown command \"%1\"; see tollimar-cli --help").arg(name));
    return kExitUsage;
  }
  CommandContext context{name, args, json};
  const int code = info->run(context);
  // Clears a progress line the command may have left on stdout, so later output starts on a clean
  // line.
  ClearProgressLine();
  // Interrupted wins over the command's own code, so a command that stopped early still exits 130.
  return Interrupted() ? kExitInterrupted : code;
}

}  // namespace
}  // namespace tollimar::cli

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("tollimar-cli"));
  QCoreApplication::setApplicationVersion(QStringLiteral(TOLLIMAR_VERSION));
  tollimar::cli::InstallInterruptHandler();
  return tollimar::cli::Dispatch(QCoreApplication::arguments().mid(1));
}
