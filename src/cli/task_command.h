#pragma once

#include "cli/command_registry.h"
#include "cli/task_command_options.h"

namespace tollimar::cli {

// The body of the download, convert and upload commands: parse, build the
// tasks, run them as one list.
int RunTaskCommand(CommandContext& context, TaskCommand command);

}  // namespace tollimar::cli
