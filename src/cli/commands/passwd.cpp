// tollimar-cli passwd: changes the password of a video-site account.

#include "account/account_command_line.h"
#include "cli/account_sign_in.h"
#include "account/account_store.h"
#include "account/console_password.h"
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
  const QCommandLineOption newPassword(
      QStringLiteral("new-password"),
      QStringLiteral("The new password; \"-\" reads it from standard input (after the current one when --password "
                     "is \"-\" too). A password given here is visible to every user of this computer."),
      QStringLiteral("NEW"));
  parser.addOption(newPassword);
  if (auto code = ParseCommandLine(context, parser)) return *code;
  if (!parser.positionalArguments().isEmpty()) return UsageError(context, QStringLiteral("no arguments expected"));
  if (!parser.isSet(newPassword) || parser.value(newPassword).isEmpty())
    return UsageError(context, QStringLiteral("give the new password with --new-password"));

  CookieStore store;
  account::AccountCredentials signedIn;
  if (auto code = SignInOrExitCode(context, parser, store, &signedIn)) return *code;
  HttpClient client;
  client.CookieManager = &store;
  QString changed = parser.value(newPassword);
  if (changed == QLatin1String("-")) changed = account::ReadSecretLine(QStringLiteral("New password: ")).value_or(QString());
  if (changed.isEmpty()) return UsageError(context, QStringLiteral("New Password ?"));
  const bool ok = account::ChangePassword(client, signedIn.UserName, signedIn.Password, changed);
  if (ok)
    account::UpdateStoredPassword(signedIn.UserName,
                                  account::EncryptPassword(changed, account::AccountKeyText(signedIn.UserName)));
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
