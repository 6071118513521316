/*
 * Shreds each named file by its raw command-line bytes in a job off the main thread, while the
 * main thread runs an event loop. Each file's outcome is handed back to the main thread and
 * printed there, as text or as one JSON object. The job's result, true only if every file
 * succeeded, sets the exit code and quits the loop. An interrupt cancels the job through its stop
 * token.
 */
#include "cleaning/file_shredder.h"
#include "cleaning/path_text.h"
#include "cli/command_registry.h"
#include "cli/commands/raw_arguments.h"
#include "cli/exit_codes.h"
#include "cli/interrupt.h"
#include "cli/options.h"
#include "cli/output.h"
#include "platform/job.h"

#include <QEventLoop>
#include <QJsonObject>

#include <memory>

namespace tollimar::cli {
namespace {

void PrintOutcome(const cleaning::ShredOutcome& outcome, bool json) {
  const bool ok = outcome.result.IsOk();
  if (json) {
    QJsonObject line{{QStringLiteral("Path"), cleaning::DisplayPath(outcome.path)},
                     {QStringLiteral("ok"), ok}};
    // A path whose bytes are not UTF-8 is also sent as base64 under PathBase64, because the
    // display text cannot carry it byte for byte.
    if (!cleaning::IsUtf8(outcome.path)) {
      const QByteArray bytes(outcome.path.data(), static_cast<qsizetype>(outcome.path.size()));
      line.insert(QStringLiteral("PathBase64"), QString::fromLatin1(bytes.toBase64()));
    }
    if (!ok) line.insert(QStringLiteral("Reason"), outcome.result.Error());
    PrintJson(line);
  } else if (ok) {
    PrintLine(QStringLiteral("Shredded ") + cleaning::PrintablePath(outcome.path));
  } else {
    PrintError(cleaning::ShredErrorText(cleaning::PrintablePath(outcome.path)) +
               QStringLiteral(" (") + outcome.result.Error() + QLatin1Char(')'));
  }
}

int RunShred(CommandContext& context) {
  QCommandLineParser parser;
  parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Files to shred."),
                               QStringLiteral("FILE..."));
  if (const auto code = ParseCommandLine(context, parser)) return *code;
  const QStringList files = parser.positionalArguments();
  // At least one file is required.
  if (files.isEmpty()) return UsageError(context, QStringLiteral("no file given"));

  // The files are shredded off the main thread, so an interrupt stops the
  // work within the block being written.
  QEventLoop loop;
  bool allOk = true;
  const bool json = context.json;
  const std::unique_ptr<Job> job = StartJob<bool>(
      MainThreadDispatcher(), Lifetime::Of(&loop),
      [paths = RawArguments(files), json](JobScope& scope) {
        bool ok = true;
        cleaning::ShredFiles(paths, scope.Stop(), [&](const cleaning::ShredOutcome& outcome) {
          // Once one file fails, ok stays false for every later outcome.
          ok = ok && outcome.result.IsOk();
          // The outcome is copied into the closure because it is printed later, on the main
          // thread.
          scope.Deliver([outcome, json] { PrintOutcome(outcome, json); });
        });
        return ok;
      },
      [&](bool ok) {
        // The job's result is stored before the loop quits, so RunShred reads it after exec
        // returns.
        allOk = ok;
        loop.quit();
      });
  // An interrupt cancels the job, which signals the stop token that ShredFiles was given.
  OnInterrupt([&job] { job->Cancel(); });
  loop.exec();
  RemoveInterruptCallbacks();
  return allOk ? kExitOk : kExitFailed;
}

const CommandRegistrar kRegistrar({
    QStringLiteral("shred"),
    QStringLiteral("shred FILE..."),
    QStringLiteral("Overwrites each file with a pattern, renames it and deletes it (unrecoverable)."),
    RunShred,
});

}  // namespace
}  // namespace tollimar::cli
