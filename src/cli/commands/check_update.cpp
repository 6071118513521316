// tollimar-cli check-update: whether the maker offers a newer version. It
// only asks; it never starts the updater.

#include "cli/command_registry.h"
#include "cli/exit_codes.h"
#include "cli/interrupt.h"
#include "cli/options.h"
#include "cli/output.h"
#include "platform/ui_dispatcher.h"
#include "update/update_job.h"

#include <QEventLoop>

#include <optional>

namespace tollimar::cli {
namespace {

int RunCheckUpdate(CommandContext& context) {
  QCommandLineParser parser;
  if (auto code = ParseCommandLine(context, parser)) return *code;
  if (!parser.positionalArguments().isEmpty()) return UsageError(context, QStringLiteral("takes no arguments"));

  QEventLoop loop;
  std::optional<Outcome<bool>> answer;
  const std::unique_ptr<Job> job =
      StartUpdateCheck(MainThreadDispatcher(), Lifetime::Of(&loop), ProgramUpdateCheckRequest(),
                       [&](Outcome<bool> result) {
                         answer.emplace(std::move(result));
                         loop.quit();
                       });
  OnInterrupt([&job] { job->Cancel(); });
  loop.exec();
  RemoveInterruptCallbacks();
  if (Interrupted()) return kExitInterrupted;

  // Whatever the answer (a failed check offers nothing), the command worked:
  // it tells. Why the check failed goes to stderr.
  const bool newer = answer && answer->IsOk() && answer->Value();
  if (answer && !answer->IsOk()) PrintError(answer->Error());
  if (context.json)
    PrintLine(newer ? QStringLiteral("{\"newer\": true}") : QStringLiteral("{\"newer\": false}"));
  else
    PrintLine(newer ? QStringLiteral("A newer version is offered.")
                    : QStringLiteral("No newer version is offered."));
  return kExitOk;
}

const CommandRegistrar registrar({QStringLiteral("check-update"), QStringLiteral("check-update"),
                                  QStringLiteral("Tell whether the maker's update folder offers a newer version "
                                                 "of any installed file (never starts the updater)."),
                                  &RunCheckUpdate});

}  // namespace
}  // namespace tollimar::cli
