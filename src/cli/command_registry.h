#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace tollimar::cli {

// What a command gets from the dispatcher: its own arguments (the command
// name and the global options removed) and whether --json was given.
struct CommandContext {
  QString name;
  QStringList args;
  bool json = false;
};

using CommandFn = int (*)(CommandContext&);

struct CommandInfo {
  QString name;      // first word on the command line, e.g. "dupes"
  QString synopsis;  // one line, e.g. "dupes PATH... [options]"
  QString summary;   // what it does, one sentence
  CommandFn run = nullptr;
};

// Each command file registers itself with a static CommandRegistrar, so a new
// command is one new file in src/cli/commands/ and nothing else changes.
class CommandRegistrar {
 public:
  explicit CommandRegistrar(CommandInfo info);
};

// Registered commands sorted by name.
std::vector<CommandInfo> Commands();
const CommandInfo* FindCommand(const QString& name);

}  // namespace tollimar::cli
