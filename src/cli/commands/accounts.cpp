// tollimar-cli accounts: the remembered video-site accounts.

#include "account/account_passwords.h"
#include "account/account_store.h"
#include "account/password_cipher.h"
#include "cli/command_registry.h"
#include "cli/exit_codes.h"
#include "cli/options.h"
#include "cli/output.h"

#include <QJsonObject>

namespace tollimar::cli {
namespace {

// Compares the names after TrimAccountName and ignores letter case through toUpper, so "bob" and
// "BOB" are the same account.
bool SameAccount(const QString& a, const QString& b) {
  return account::TrimAccountName(a).toUpper() == account::TrimAccountName(b).toUpper();
}

// Prints one line per stored name, in the order LoadAccounts gives. With --json each line is an
// object with UserName and Default; otherwise the default account gets " (default)" appended.
int ListAccounts(const CommandContext& context) {
  QStringList names, passwords;
  account::LoadAccounts(names, passwords);
  const QString defaultName = account::ReadDefaultAccount().UserName;
  for (const QString& name : names) {
    // When no default is stored the name is empty, and no account is marked as the default.
    const bool isDefault = !defaultName.isEmpty() && SameAccount(name, defaultName);
    if (context.json)
      PrintJson(QJsonObject{{QStringLiteral("UserName"), name}, {QStringLiteral("Default"), isDefault}});
    else
      PrintLine(isDefault ? name + QStringLiteral(" (default)") : name);
  }
  return kExitOk;
}

// Reloads the stored accounts on every call. DeleteAccount reads an empty result as "no such
// account", both before and after deleting.
QString StoredPasswordOf(const QString& userName) {
  QStringList names, passwords;
  account::LoadAccounts(names, passwords);
  return account::FindAccountPassword(names, passwords, userName);
}

// Prints only in JSON mode; in text mode success stays silent and failures show only the stderr
// message.
void PrintOk(const CommandContext& context, bool ok) {
  if (context.json) PrintJson(QJsonObject{{QStringLiteral("ok"), ok}});
}

int SaveAccount(const CommandContext& context, const QString& userName, const QString& password) {
  // A name that is empty after trimming is a usage error, and nothing is saved.
  if (account::TrimAccountName(userName).isEmpty()) return UsageError(context, QStringLiteral("the user name is empty"));
  const Result saved = account::SaveAccountPassword(userName, password);
  if (!saved) PrintError(QStringLiteral("tollimar-cli accounts: ") + saved.Error());
  PrintOk(context, saved.IsOk());
  return saved ? kExitOk : kExitFailed;
}

int DeleteAccount(const CommandContext& context, const QString& userName) {
  // Checking first makes an unknown name a failure (exit 1, "ok": false) instead of a silent
  // success.
  if (StoredPasswordOf(userName).isEmpty()) {
    PrintError(QStringLiteral("tollimar-cli accounts: no stored account \"%1\"").arg(userName));
    PrintOk(context, false);
    return kExitFailed;
  }
  account::DeleteAccount(userName);
  // Success is judged by reloading the accounts and finding no password left for the name.
  const bool ok = StoredPasswordOf(userName).isEmpty();
  if (!ok) PrintError(QStringLiteral("tollimar-cli accounts: the account \"%1\" could not be deleted").arg(userName));
  PrintOk(context, ok);
  return ok ? kExitOk : kExitFailed;
}

int RunAccounts(CommandContext& context) {
  QCommandLineParser parser;
  parser.addPositionalArgument(QStringLiteral("ACTION"), QStringLiteral("list, save USER PASSWORD or delete USER"));
  if (auto code = ParseCommandLine(context, parser)) return *code;
  const QStringList args = parser.positionalArguments();
  // With no ACTION the command lists. Each action needs an exact count of words, so "save bob"
  // (two words) or "list extra" fall through to the usage error.
  const QString action = args.value(0, QStringLiteral("list"));
  if (action == QLatin1String("list") && args.size() <= 1) return ListAccounts(context);
  if (action == QLatin1String("save") && args.size() == 3) return SaveAccount(context, args[1], args[2]);
  if (action == QLatin1String("delete") && args.size() == 2) return DeleteAccount(context, args[1]);
  return UsageError(context, QStringLiteral("expected: list | save USER PASSWORD | delete USER"));
}

const CommandRegistrar registrar({QStringLiteral("accounts"),
                                  QStringLiteral("accounts [list | save USER PASSWORD | delete USER]"),
                                  QStringLiteral("List, save or delete the remembered video-site accounts "
                                                 "(passwords are stored encrypted in Tollimar.ini)."),
                                  &RunAccounts});

}  // namespace
}  // namespace tollimar::cli
