// tollimar-cli passwd: changes the password of a video-site account.

#include "account/account_command_line.h"
#include "account/account_store.h"
#include "account/my_videos.h"
#include "account/password_cipher.h"
#include "cli/command_registry.h"
#include "cli/exit_codes.h"
#include "cli/options.h"
#include "cli/output.h"
#include "sites/cookie_store.h"
#include "sites/http_client.h"

#include <QJsonObject>

namespace tollimar::cli {
namespace {

int RunPasswd(CommandContext& context) {
  QCommandLineParser parser;
  parser.addOptions(account::AccountCommandLineOptions());
  const QCommandLineOption newPassword(QStringLiteral("new-password"), QStringLiteral("The new password."),
                                       QStringLiteral("NEW"));
  parser.addOption(newPassword);
  if (auto code = ParseCommandLine(context, parser)) return *code;
  if (!parser.positionalArguments().isEmpty()) return UsageError(context, QStringLiteral("no arguments expected"));
  if (!parser.isSet(newPassword) || parser.value(newPassword).isEmpty())
    return UsageError(context, QStringLiteral("give the new password with --new-password"));

  CookieStore store;
  const account::CommandLineSignIn signIn = account::SignInFromCommandLine(parser, store);
  if (!signIn.usageError.isEmpty()) return UsageError(context, signIn.usageError);
  if (!signIn.signedIn()) {
    PrintError(signIn.failure);
    return kExitFailed;
  }
  HttpClient client;
  client.CookieManager = &store;
  const QString changed = parser.value(newPassword);
  const bool ok = account::ChangePassword(client, signIn.account.UserName, signIn.account.Password, changed);
  if (ok)
    account::UpdateStoredPassword(signIn.account.UserName,
                                  account::EncryptPassword(changed, account::AccountKeyText(signIn.account.UserName)));
  else
    PrintError(QStringLiteral("Change Password Fail ."));
  if (context.json) PrintJson(QJsonObject{{QStringLiteral("ok"), ok}});
  return ok ? kExitOk : kExitFailed;
}

const CommandRegistrar registrar({QStringLiteral("passwd"),
                                  QStringLiteral("passwd --new-password NEW [--user USER] [--password OLD]"),
                                  QStringLiteral("Sign in and change the account's password (a remembered account "
                                                 "keeps the new one)."),
                                  &RunPasswd});

}  // namespace
}  // namespace tollimar::cli
