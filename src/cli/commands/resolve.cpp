// tollimar-cli resolve: the media address behind a video page, embed code or link.

#include "cli/command_registry.h"
#include "cli/exit_codes.h"
#include "cli/interrupt.h"
#include "cli/options.h"
#include "cli/output.h"
#include "platform/ui_dispatcher.h"
#include "sites/http_client.h"
#include "sites/link_resolution.h"
#include "sites/transfer_registry.h"

#include <QEventLoop>
#include <QJsonObject>

#include <atomic>
#include <thread>

namespace tollimar::cli {
namespace {

// Resolves on a thread of its own, as the task runner does, so an interrupt
// can abort the page fetches while the main thread waits.
QString ResolveOffTheMainThread(const QString& text) {
  std::atomic<bool> aborted{false};
  QString result;
  QEventLoop loop;
  OnInterrupt([&aborted] {
    aborted = true;
    AbortAllTransfers();
  });
  std::thread worker([&] {
    HttpClient client;
    result = sites::ResolveDownloadLink(&client, text, [&aborted] { return aborted.load(); });
    MainThreadDispatcher().Post([&loop] { loop.quit(); });
  });
  loop.exec();
  worker.join();
  RemoveInterruptCallbacks();
  return result;
}

int RunResolve(CommandContext& context) {
  QCommandLineParser parser;
  parser.addPositionalArgument(QStringLiteral("TEXT"),
                               QStringLiteral("a video page address, the video's embed code, or a direct link"));
  if (auto code = ParseCommandLine(context, parser)) return *code;
  const QStringList args = parser.positionalArguments();
  if (args.size() != 1) return UsageError(context, QStringLiteral("expected one TEXT (quote it)"));

  const QString mediaUrl = ResolveOffTheMainThread(args.first());
  if (context.json)
    PrintJson(QJsonObject{{QStringLiteral("MediaUrl"), mediaUrl}});
  else if (!mediaUrl.isEmpty())
    PrintLine(mediaUrl);
  if (mediaUrl.isEmpty()) {
    PrintError(QStringLiteral("tollimar-cli resolve: no media address found"));
    return kExitFailed;
  }
  return kExitOk;
}

const CommandRegistrar registrar({QStringLiteral("resolve"), QStringLiteral("resolve TEXT"),
                                  QStringLiteral("Print the address of the media file behind a YouTube, Google Video "
                                                 "or Yahoo Video page or embed code (exit 1 when none is found)."),
                                  &RunResolve});

}  // namespace
}  // namespace tollimar::cli
