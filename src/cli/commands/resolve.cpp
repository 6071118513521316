// tollimar-cli resolve: the media address behind a video page, embed code or link.

#include "cli/account_command_line.h"
#include "account/sign_in.h"
#include "cli/command_registry.h"
#include "cli/exit_codes.h"
#include "cli/interrupt.h"
#include "cli/options.h"
#include "cli/output.h"
#include "platform/ui_dispatcher.h"
#include "sites/cookie_store.h"
#include "sites/http_client.h"
#include "sites/link_resolution.h"
#include "sites/transfer_registry.h"

#include <QEventLoop>
#include <QJsonObject>

#include <optional>
#include <stop_token>
#include <thread>

namespace tollimar::cli {
namespace {

// With an account: signs a fresh store in for the page, as the task runner
// does; the page fetches then carry the store's cookies. Empty when the
// sign-in fails.
struct Resolution {
  bool signedIn = true;
  QString mediaUrl;
};

Resolution SignInAndResolve(const QString& text, const std::optional<account::AccountCredentials>& credentials,
                            std::stop_token stop) {
  CookieStore store;
  HttpClient client;  // does not follow redirects itself
  client.Cancel = stop;
  if (credentials) {
    if (!account::SignInForVideoPage(store, credentials->UserName, credentials->Password, text, stop))
      return {false, {}};
    client.CookieManager = &store;
  }
  return {true, sites::ResolveDownloadLink(&client, text, [stop] { return stop.stop_requested(); })};
}

// Runs on a thread of its own, as in the task runner, so an interrupt can
// stop the sign-in and the page fetches while the main thread waits (the
// fetches of the other sites' own clients end through AbortAllTransfers).
Resolution ResolveOffTheMainThread(const QString& text, const std::optional<account::AccountCredentials>& credentials) {
  std::stop_source stop;
  Resolution result;
  QEventLoop loop;
  OnInterrupt([&stop] {
    stop.request_stop();
    AbortAllTransfers();
  });
  std::thread worker([&] {
    result = SignInAndResolve(text, credentials, stop.get_token());
    MainThreadDispatcher().Post(LifetimeToken(), [&loop] { loop.quit(); });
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
  parser.addOptions(account::AccountCommandLineOptions());
  if (auto code = ParseCommandLine(context, parser)) return *code;
  const QStringList args = parser.positionalArguments();
  if (args.size() != 1) return UsageError(context, QStringLiteral("expected one TEXT (quote it)"));
  std::optional<account::AccountCredentials> credentials;
  if (parser.isSet(QStringLiteral("user"))) {
    QString error;
    credentials = account::AccountFromCommandLine(parser, error);
    if (!credentials) return UsageError(context, error);
    if (credentials->Password.isEmpty()) return UsageError(context, QStringLiteral("Password ?"));
  }

  const Resolution resolution = ResolveOffTheMainThread(args.first(), credentials);
  const QString& mediaUrl = resolution.mediaUrl;
  if (context.json)
    PrintJson(QJsonObject{{QStringLiteral("MediaUrl"), mediaUrl}});
  else if (!mediaUrl.isEmpty())
    PrintLine(mediaUrl);
  if (!resolution.signedIn) {
    PrintError(QStringLiteral("tollimar-cli resolve: unable to sign in as \"%1\"").arg(credentials->UserName));
    return kExitFailed;
  }
  if (mediaUrl.isEmpty()) {
    PrintError(QStringLiteral("tollimar-cli resolve: no media address found"));
    return kExitFailed;
  }
  return kExitOk;
}

const CommandRegistrar registrar({QStringLiteral("resolve"),
                                  QStringLiteral("resolve TEXT [--user USER [--password PASSWORD]]"),
                                  QStringLiteral("Print the address of the media file behind a YouTube, Google Video "
                                                 "or Yahoo Video page or embed code, signed in to YouTube with --user "
                                                 "(exit 1 when none is found)."),
                                  &RunResolve});

}  // namespace
}  // namespace tollimar::cli
