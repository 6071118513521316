/*
 * Encrypts a plain password under the key AccountKeyText derives from the user name and hands it
 * to the account store. Saving then reads the store back to confirm the value arrived, while a
 * changed password only replaces entries that are already stored.
 */
#include "account/account_passwords.h"

#include "account/account_store.h"
#include "account/password_cipher.h"

#include <QStringList>

namespace tollimar::account {
namespace {

QString Encrypted(const QString& userName, const QString& plainPassword) {
  return EncryptPassword(plainPassword, AccountKeyText(userName));
}

QString StoredValueOf(const QString& userName) {
  QStringList names, passwords;
  LoadAccounts(names, passwords);
  return FindAccountPassword(names, passwords, userName);
}

}  // namespace

Result SaveAccountPassword(const QString& userName, const QString& plainPassword) {
  const QString encrypted = Encrypted(userName, plainPassword);
  SaveAccount(userName, encrypted);
  // SaveAccount's own result is ignored. This read-back compares the value found for the name,
  // matched trimmed and in upper case, with the text just written, so any failed save shows up
  // here.
  if (StoredValueOf(userName) == encrypted) return Result::Ok();
  return Result::Fail(QStringLiteral("the account \"%1\" could not be saved (the settings cannot be written here, "
                                     "or the name cannot be a settings key)")
                          .arg(userName));
}

void RememberChangedPassword(const QString& userName, const QString& newPlainPassword) {
  UpdateStoredPassword(userName, Encrypted(userName, newPlainPassword));
}

}  // namespace tollimar::account
