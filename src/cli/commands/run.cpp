/*
 * Reads the task file named by the only positional argument into a list of tasks, then runs them
 * together through RunTaskList, whose result is the exit code. A file that cannot be read is
 * reported as a usage error before any task runs.
 */
#include "cli/options.h"
#include "cli/task_file.h"
#include "cli/task_run.h"

namespace tollimar::cli {
namespace {

int Run(CommandContext& context) {
  QCommandLineParser parser;
  parser.addPositionalArgument(QStringLiteral("TASKFILE"),
                               QStringLiteral("One task per line: the arguments of download, convert or upload; "
                                              "blank lines and lines starting with # are ignored."));
  if (const std::optional<int> exit = ParseCommandLine(context, parser)) return *exit;
  // Exactly one task file is accepted; none or several is a usage error.
  if (parser.positionalArguments().size() != 1) return UsageError(context, QStringLiteral("one TASKFILE expected"));
  QList<TaskPtr> tasks;
  QString error;
  if (!ReadTaskFile(parser.positionalArguments().first(), tasks, error)) return UsageError(context, error);
  return RunTaskList(context, tasks);
}

const CommandRegistrar registrar({
    QStringLiteral("run"),
    QStringLiteral("run TASKFILE"),
    QStringLiteral("Runs the tasks of a task file, one download, convert or upload command per line, as one list."),
    &Run,
});

}  // namespace
}  // namespace tollimar::cli
