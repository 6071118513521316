/*
 * Registers the download command. Parsing, downloading and any conversion go to RunTaskCommand
 * with TaskCommand::Download; the synopsis and summary only feed the help.
 */
#include "cli/task_command.h"

namespace tollimar::cli {
namespace {

int Download(CommandContext& context) { return RunTaskCommand(context, TaskCommand::Download); }

const CommandRegistrar registrar({
    QStringLiteral("download"),
    QStringLiteral("download TEXT [-o FILE | -d DIR] [--format EXT] [conversion options] [--user U --password P] [--stall-timeout SECONDS]"),
    QStringLiteral("Downloads a web video (and converts it with --format) as a task of the task list."),
    &Download,
});

}  // namespace
}  // namespace tollimar::cli
