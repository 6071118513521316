// tollimar-cli passwd: changes the password of a video-site account.

#include "cli/account_command_line.h"
#include "cli/account_sign_in.h"
#include "account/account_passwords.h"
#include "account/console_password.h"
#include "account/my_videos.h"
#include "account/password_form.h"
#include "cli/command_registry.h"
#include "cli/exit_codes.h"
#include "cli/options.h"
#include "cli/output.h"
#include "sites/cookie_store.h"

#include <QJsonObject>

namespace tollimar::cli {
namespace {

// What the command line can do about the field a check names.
QString HintFor(account::PasswordField field) {
  // The two new-password fields share one hint, because --new-password fills both. None gives an
  // empty hint.
  switch (field) {
    case account::PasswordField::MaskEdit_OldPW: return QStringLiteral("give the old password with --password");
    case account::PasswordField::MaskEdit_NewPW1:
    case account::PasswordField::MaskEdit_NewPW2: return QStringLiteral("give the new password with --new-password");
    case account::PasswordField::None: break;
  }
  return {};
}

int RunPasswd(CommandContext& context) {
  QCommandLineParser parser;
  parser.addOptions(account::AccountCommandLineOptions());
  // The new password is an option of this command only, registered beside the account options.
  const QCommandLineOption newPassword(
      QStringLiteral("new-password"),
      QStringLiteral("The new password; \"-\" reads it from standard input (after the current one when --password "
                     "is \"-\" too). A password given here is visible to every user of this computer."),
      QStringLiteral("NEW"));
  parser.addOption(newPassword);
  if (auto code = ParseCommandLine(context, parser)) return *code;
  if (!parser.positionalArguments().isEmpty()) return UsageError(context, QStringLiteral("no arguments expected"));
  QString noAccount;
  // AccountFromCommandLine reads the user and old password once. With --password "-" this takes
  // the first line of standard input, so the new password is read after it.
  const auto account = account::AccountFromCommandLine(parser, noAccount);
  if (!account) return UsageError(context, noAccount);
  account::PasswordForm form;
  form.Edit_UserName = account->UserName;
  form.MaskEdit_OldPW = account->Password;
  QString changed = parser.value(newPassword);
  // When ReadSecretLine yields nothing, the new password becomes an empty string and is left for
  // form.Check to judge.
  if (changed == QLatin1String("-")) changed = account::ReadSecretLine(QStringLiteral("New password: ")).value_or(QString());
  // Both new-password fields get the same text, so no second entry is asked for.
  form.MaskEdit_NewPW1 = form.MaskEdit_NewPW2 = changed;
  // The form is checked before signing in, so a password problem fails without network use.
  if (const account::PasswordCheck check = form.Check(); !check)
    return UsageError(context, QStringLiteral("%1 (%2)").arg(check.Status.Error(), HintFor(check.Field)));

  CookieStore store;
  // The account read above: a password from standard input is read once.
  if (auto code = SignInOrExitCode(context, *account, store)) return *code;
  const bool ok =
      account::ChangeAccountPassword(store, form.Edit_UserName, form.MaskEdit_OldPW, form.MaskEdit_NewPW1);
  // The new password is remembered only after the site accepted the change, so a remembered
  // account keeps a password that works.
  if (ok)
    account::RememberChangedPassword(form.Edit_UserName, form.MaskEdit_NewPW1);
  else
    PrintError(QLatin1String(account::PasswordChangeFailed));
  // With --json one object reports only whether the change succeeded.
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
