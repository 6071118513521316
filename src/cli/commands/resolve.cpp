// tollimar-cli resolve: the media address behind a video page, embed code or link.

#include "account/account_command_line.h"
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

#include <atomic>
#include <optional>
#include <thread>

namespace tollimar::cli {
namespace {

// With an account: signs a fresh store in and confirms age for the text with
// a second client on it, as the task runner does; the page fetches then carry
// the store's cookies. Empty when the sign-in fails.
struct Resolution {
  bool signedIn = true;
  QString mediaUrl;
};

Resolution SignInAndResolve(const QString& text, const std::optional<account::AccountCredentials>& credentials,
                            const sites::ResolveAbortCheck& aborted) {
  CookieStore store;
  HttpClient client;  // does not follow redirects itself
  if (credentials) {
    if (!account::SignInAccount(store, *credentials)) return {false, {}};
    HttpClient ageClient;
    ageClient.CookieManager = &store;
    account::YouTubeConfirmAge(ageClient, text);  // the site may not ask; the result does not matter
    client.CookieManager = &store;
  }
  return {true, sites::ResolveDownloadLink(&client, text, aborted)};
}

// Runs on a thread of its own, as in the task runner, so an interrupt can
// abort the page fetches while the main thread waits.
Resolution ResolveOffTheMainThread(const QString& text, const std::optional<account::AccountCredentials>& credentials) {
  std::atomic<bool> aborted{false};
  Resolution result;
  QEventLoop loop;
  OnInterrupt([&aborted] {
    aborted = true;
    AbortAllTransfers();
  });
  std::thread worker([&] {
    result = SignInAndResolve(text, credentials, [&aborted] { return aborted.load(); });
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
