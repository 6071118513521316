/*
 * Reads the account for signing-in commands from the command line and signs a cookie store in with
 * it. AccountFromCommandLine chooses the user name and CommandLinePassword the password.
 * SignInWithAccount refuses an empty password before calling SignInAccount, so a usage error never
 * sends anything. SignInFromCommandLine chains these steps.
 */
#include "cli/account_command_line.h"

#include "account/account_store.h"
#include "account/console_password.h"
#include "account/sign_in.h"
#include "sites/cookie_store.h"

namespace tollimar::account {
namespace {

// Shared by the option list and the parser lookups, so both use the same names.
const QString kUser = QStringLiteral("user");
const QString kPassword = QStringLiteral("password");

}  // namespace

QList<QCommandLineOption> AccountCommandLineOptions() {
  return {
      QCommandLineOption(kUser, QStringLiteral("Account user name (default: the default account)."),
                         QStringLiteral("USER")),
      QCommandLineOption(kPassword,
                         QStringLiteral("Account password; \"-\" reads it from standard input (default: the stored "
                                        "password, or asked for on a terminal). A password given here is visible "
                                        "to every user of this computer in the process list."),
                         QStringLiteral("PASSWORD")),
  };
}

std::optional<AccountCredentials> AccountFromCommandLine(const QCommandLineParser& parser, QString& error) {
  AccountCredentials account;
  // Without --user, the default account's user name is used.
  account.UserName = parser.isSet(kUser) ? parser.value(kUser) : ReadDefaultAccount().UserName;
  // A name made only of blanks counts as missing.
  if (account.UserName.trimmed().isEmpty()) {
    error = QStringLiteral("no account: give --user (and --password), or save one with 'accounts save'");
    return std::nullopt;
  }
  // The password may be empty here; SignInWithAccount reports that as "Password ?".
  account.Password = CommandLinePassword(parser, account.UserName);
  return account;
}

QString CommandLinePassword(const QCommandLineParser& parser, const QString& userName) {
  const QString prompt = QStringLiteral("Password for %1: ").arg(userName.trimmed());
  if (parser.isSet(kPassword)) {
    const QString given = parser.value(kPassword);
    // With "-", a line that cannot be read gives an empty password.
    return given == QLatin1String("-") ? ReadSecretLine(prompt).value_or(QString()) : given;
  }
  const QString stored = StoredPasswordFor(userName);
  // A stored password wins. With none stored and input that is not a terminal, the empty stored
  // value is returned instead of prompting.
  if (!stored.isEmpty() || !StandardInputIsTerminal()) return stored;
  return ReadSecretLine(prompt).value_or(QString());
}

bool SignInAccount(CookieStore& store, const AccountCredentials& account) {
  return SignInStore(store, account.UserName, account.Password);
}

CommandLineSignIn SignInFromCommandLine(const QCommandLineParser& parser, CookieStore& store) {
  CommandLineSignIn result;
  const auto account = AccountFromCommandLine(parser, result.usageError);
  // With no user name, the result carries only usageError and nothing is sent.
  if (!account) return result;
  return SignInWithAccount(*account, store);
}

CommandLineSignIn SignInWithAccount(const AccountCredentials& account, CookieStore& store) {
  CommandLineSignIn result;
  result.account = account;
  if (account.Password.isEmpty()) {
    result.usageError = QStringLiteral("Password ?");
    return result;
  }
  if (!SignInAccount(store, account)) result.failure = QStringLiteral("unable to sign in!");
  return result;
}

}  // namespace tollimar::account
