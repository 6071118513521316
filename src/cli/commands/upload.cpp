/*
 * Registers the upload command: its name, synopsis and summary for the help text, with a body that
 * hands the context to the shared task command runner.
 */
#include "cli/task_command.h"

namespace tollimar::cli {
namespace {

int Upload(CommandContext& context) { return RunTaskCommand(context, TaskCommand::Upload); }

const CommandRegistrar registrar({
    QStringLiteral("upload"),
    QStringLiteral("upload FILE... --user U --password P --title T --tags K --category NAME --description D "
                   "[sharing options]"),
    QStringLiteral("Uploads files to the video site, one task per file; with several files each is titled "
                   "with its file name."),
    &Upload,
});

}  // namespace
}  // namespace tollimar::cli
