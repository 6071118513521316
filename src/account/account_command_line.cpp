/*
 * Builds the account and sign-in options shared by the command-line tools.
 * AccountCommandLineOptions declares --user and --password, and AccountFromCommandLine reads them
 * back through the same names. For either option left out, it falls back to the default account
 * and its stored password. SignInFromCommandLine chains both steps with a sign-in into the cookie
 * store, and keeps a usage error apart from a failed sign-in.
 */
#include "account/account_command_line.h"

#include "account/account_store.h"
#include "account/sign_in.h"
#include "sites/cookie_store.h"

namespace tollimar::account {
namespace {

// The declarations and the lookups both use these names, so renaming one changes both in step.
const QString kUser = QStringLiteral("user");
const QString kPassword = QStringLiteral("password");

}  // namespace

QList<QCommandLineOption> AccountCommandLineOptions() {
  return {
      QCommandLineOption(kUser, QStringLiteral("Account user name (default: the default account)."),
                         QStringLiteral("USER")),
      QCommandLineOption(kPassword, QStringLiteral("Account password (default: the stored password)."),
                         QStringLiteral("PASSWORD")),
  };
}

// The stored password is looked up for the chosen name even when the name came from --user. A name
// that is empty or only spaces, whether given or stored, gives the error and nullopt.
std::optional<AccountCredentials> AccountFromCommandLine(const QCommandLineParser& parser, QString& error) {
  AccountCredentials account;
  account.UserName = parser.isSet(kUser) ? parser.value(kUser) : ReadDefaultAccount().UserName;
  if (account.UserName.trimmed().isEmpty()) {
    error = QStringLiteral("no account: give --user (and --password), or save one with 'accounts save'");
    return std::nullopt;
  }
  account.Password = parser.isSet(kPassword) ? parser.value(kPassword) : StoredPasswordFor(account.UserName);
  return account;
}

bool SignInAccount(CookieStore& store, const AccountCredentials& account) {
  return SignInStore(store, account.UserName, account.Password);
}

// Exactly one of three outcomes: only usageError set with no account; the account set and failure
// set when sign-in fails; or the account set with no failure.
CommandLineSignIn SignInFromCommandLine(const QCommandLineParser& parser, CookieStore& store) {
  CommandLineSignIn result;
  const auto account = AccountFromCommandLine(parser, result.usageError);
  if (!account) return result;
  result.account = *account;
  if (!SignInAccount(store, result.account)) result.failure = QStringLiteral("unable to sign in!");
  return result;
}

}  // namespace tollimar::account
