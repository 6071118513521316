/*
 * Keeps every command a static CommandRegistrar adds in one function-local vector. Commands
 * returns a name-sorted copy, while FindCommand searches the registry itself in registration order
 * and returns a pointer into it.
 */
#include "cli/command_registry.h"

#include <algorithm>

namespace tollimar::cli {
namespace {

// Filled during static initialisation, read only after main() starts.
std::vector<CommandInfo>& Registry() {
  // A function-local static is built on first use, so registrars in other files can add to it
  // during static initialisation whatever order those files run in.
  static std::vector<CommandInfo> registry;
  return registry;
}

}  // namespace

CommandRegistrar::CommandRegistrar(CommandInfo info) { Registry().push_back(std::move(info)); }

std::vector<CommandInfo> Commands() {
  std::vector<CommandInfo> sorted = Registry();
  std::sort(sorted.begin(), sorted.end(),
            [](const CommandInfo& a, const CommandInfo& b) { return a.name < b.name; });
  return sorted;
}

const CommandInfo* FindCommand(const QString& name) {
  for (const CommandInfo& info : Registry())
    if (info.name == name) return &info;
  return nullptr;
}

}  // namespace tollimar::cli
