/*
 * Registers the convert command. All parsing and work go to RunTaskCommand with
 * TaskCommand::Convert; the synopsis and summary only feed the help.
 */
#include "cli/task_command.h"

namespace tollimar::cli {
namespace {

int Convert(CommandContext& context) { return RunTaskCommand(context, TaskCommand::Convert); }

const CommandRegistrar registrar({
    QStringLiteral("convert"),
    QStringLiteral("convert INPUT -o OUTPUT [--format EXT] [conversion options]"),
    QStringLiteral("Converts a media file as a task of the task list; without --format the output's extension "
                   "picks the format."),
    &Convert,
});

}  // namespace
}  // namespace tollimar::cli
