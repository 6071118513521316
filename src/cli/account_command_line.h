#pragma once

// The account options of the tollimar-cli commands that sign in:
//   --user USER       the account (default: the default account)
//   --password PASS   its password; "-" reads it from standard input
//                     (default: the password stored for USER, or, when none
//                     can be read, asked for without echo on a terminal)

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>

#include <optional>

namespace tollimar {
class CookieStore;
}

namespace tollimar::account {

struct AccountCredentials {
  QString UserName;
  QString Password;
};

QList<QCommandLineOption> AccountCommandLineOptions();

// The account named on the command line, with the stored account filling
// what is not given. Nothing (and `error` set) when no user name is known.
std::optional<AccountCredentials> AccountFromCommandLine(const QCommandLineParser& parser, QString& error);

// The password of the command line for the user name, as described above;
// empty when none is given, stored or typed.
QString CommandLinePassword(const QCommandLineParser& parser, const QString& userName);

// Signs the store in with the account (the store is emptied first).
bool SignInAccount(CookieStore& store, const AccountCredentials& account);

// The account of the command line, and the sign-in with it.
struct CommandLineSignIn {
  AccountCredentials account;
  QString usageError;     // no account or no password ("Password ?"): nothing was sent
  QString failure;        // the sign-in failed: "unable to sign in!"
  bool signedIn() const { return usageError.isEmpty() && failure.isEmpty(); }
};
CommandLineSignIn SignInFromCommandLine(const QCommandLineParser& parser, CookieStore& store);
// The sign-in with an account already read ("Password ?" without a password).
CommandLineSignIn SignInWithAccount(const AccountCredentials& account, CookieStore& store);

}  // namespace tollimar::account
