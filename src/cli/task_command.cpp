/*
 * Runs download, convert and upload the same way: set up the command's parser, parse, read the
 * stall timeout, build the tasks, then run them as one list.
 */
#include "cli/task_command.h"

#include "cli/options.h"
#include "cli/task_run.h"

namespace tollimar::cli {

int RunTaskCommand(CommandContext& context, TaskCommand command) {
  QCommandLineParser parser;
  SetUpTaskParser(command, parser);
  // Only download gets --stall-timeout; for the other commands ReadStallTimeout finds it unset and
  // leaves the timeout at zero.
  if (command == TaskCommand::Download) parser.addOption(StallTimeoutOption());
  if (const std::optional<int> exit = ParseCommandLine(context, parser)) return *exit;
  QList<TaskPtr> tasks;
  QString error;
  std::chrono::milliseconds stallTimeout{};
  if (!ReadStallTimeout(parser, stallTimeout, error) || !BuildTasks(command, parser, tasks, error))
    return UsageError(context, error);
  return RunTaskList(context, tasks, stallTimeout);
}

}  // namespace tollimar::cli
