#pragma once

#include "cli/command_registry.h"

#include <QCommandLineParser>
#include <optional>

namespace tollimar::cli {

// Parses a command's own arguments with a parser the command has set up
// (options and positional arguments). Adds --help. Returns an exit code when
// the command should end now (help shown: 0; bad usage: 2, with the reason
// and the synopsis on stderr), or nothing when the command should go on.
std::optional<int> ParseCommandLine(CommandContext& context, QCommandLineParser& parser);

// For checks a parser cannot do (a missing required option, a bad number):
// prints "tollimar-cli NAME: MESSAGE" and the synopsis on stderr, returns 2.
int UsageError(const CommandContext& context, const QString& message);

}  // namespace tollimar::cli
