/*
 * Keeps remembered accounts in two sections of the settings file: [UserAccounts] maps trimmed
 * names to encrypted passwords, and [DefaultAccount] holds one name and password pair. Writers
 * check CanWriteSettings first and put back what a partial write changed. Readers match names
 * trimmed and in upper case. Only ReadStoredPassword decrypts.
 */
#include "account/account_store.h"

#include "account/password_cipher.h"
#include "platform/profile_file.h"
#include "platform/settings_file.h"

namespace tollimar::account {
namespace {

const QString kAccounts = QStringLiteral("UserAccounts");
const QString kDefault = QStringLiteral("DefaultAccount");
const QString kUserName = QStringLiteral("UserName");
const QString kPassword = QStringLiteral("Password");

ProfileFile SettingsFile() { return SettingsProfileFile(); }

}  // namespace

bool SaveAccount(const QString& userName, const QString& encrypted) {
  const QString name = TrimAccountName(userName);
  if (name.isEmpty() || !CanWriteSettings()) return false;
  // The default account changes only once the account itself is stored,
  // and a default that cannot be written takes the account back.
  ProfileFile file = SettingsFile();
  // The earlier value is kept so that a failed default write can restore the entry exactly, or
  // delete it when the account was new.
  const std::optional<QString> before = file.Value(kAccounts, name);
  if (!file.WriteString(kAccounts, name, encrypted)) return false;
  if (SetDefaultAccount(name, encrypted)) return true;
  if (before)
    file.WriteString(kAccounts, name, *before);
  else
    file.DeleteKey(kAccounts, name);
  return false;
}

void DeleteAccount(const QString& userName) {
  const QString name = TrimAccountName(userName);
  if (!name.isEmpty()) SettingsFile().DeleteKey(kAccounts, name);
  // The default is cleared even when the name is empty or names a different account.
  SetDefaultAccount(QString(), QString());
}

void UpdateStoredPassword(const QString& userName, const QString& encrypted) {
  if (!CanWriteSettings()) return;
  const QString wanted = TrimAccountName(userName).toUpper();
  ProfileFile file = SettingsFile();
  // Every key that matches after trimming and upper-casing is rewritten under its own spelling, so
  // entries that differ only in case or spaces all get the new password. No key is added.
  for (const auto& [name, value] : file.Entries(kAccounts))
    if (TrimAccountName(name).toUpper() == wanted) file.WriteString(kAccounts, name, encrypted);
  // The empty check keeps a blank user name from matching an empty default name and writing a
  // password into it.
  if (TrimAccountName(ReadDefaultAccount().UserName).toUpper() == wanted && !wanted.isEmpty())
    file.WriteString(kDefault, kPassword, encrypted);
}

bool SetDefaultAccount(const QString& userName, const QString& encrypted) {
  if (!CanWriteSettings()) return false;
  ProfileFile file = SettingsFile();
  // Read before any write, so the old name can be restored if the password write fails.
  const StoredAccount before = ReadDefaultAccount();
  if (!file.WriteString(kDefault, kUserName, userName)) return false;
  if (file.WriteString(kDefault, kPassword, encrypted)) return true;
  // Never leave a name with another account's password.
  file.WriteString(kDefault, kUserName, before.UserName);
  return false;
}

void LoadAccounts(QStringList& names, QStringList& passwords) {
  names.clear();
  passwords.clear();
  for (const auto& [name, value] : SettingsFile().Entries(kAccounts)) {
    names.append(name);
    passwords.append(value);
  }
}

QString FindAccountPassword(const QStringList& names, const QStringList& passwords, const QString& userName) {
  const QString wanted = TrimAccountName(userName).toUpper();
  // The loop stops at the shorter list, so a name with no value at its position is never matched.
  for (qsizetype i = 0; i < names.size() && i < passwords.size(); ++i)
    if (TrimAccountName(names[i]).toUpper() == wanted) return passwords[i];
  return QString();
}

StoredAccount ReadDefaultAccount() {
  const ProfileFile file = SettingsFile();
  return {file.ReadString(kDefault, kUserName, QString()), file.ReadString(kDefault, kPassword, QString())};
}

QString StoredPasswordFor(const QString& userName) {
  QStringList names, passwords;
  LoadAccounts(names, passwords);
  return ReadStoredPassword(FindAccountPassword(names, passwords, userName), userName);
}

QString ReadStoredPassword(const QString& encrypted, const QString& userName) {
  // An empty value returns at once without decrypting. A failed decryption also gives an empty
  // text, so callers cannot tell a missing password from a malformed one.
  if (encrypted.isEmpty()) return QString();
  const Outcome<QString> plain = DecryptPassword(encrypted, AccountKeyText(userName));
  return plain ? plain.Value() : QString();
}

}  // namespace tollimar::account
