#pragma once

// Remembered video-site accounts in the settings file "Tollimar.ini" beside
// the program: section [UserAccounts] maps each user name (trimmed) to its
// encrypted password, section [DefaultAccount] holds UserName and Password
// of the account saved last. Passwords are stored as EncryptPassword makes
// them and kept in plain text in memory only.

#include <QString>
#include <QStringList>

namespace tollimar::account {

struct StoredAccount {
  QString UserName;
  QString Password;  // encrypted form
};

// Stores the account and makes it the default. False, with nothing
// changed, when settings may not be written, the trimmed name is empty or
// the name or value cannot be held by the settings file (a name holding
// "=", a line break); the default account then stays as it was.
bool SaveAccount(const QString& userName, const QString& encrypted);

// Removes the account (when the trimmed name is not empty) and clears the
// default account, whichever account it was.
void DeleteAccount(const QString& userName);

// Replaces the stored password of an account that is stored (and of the
// default account when it is that one); does nothing for other names or
// when settings may not be written. For a password changed on the site.
void UpdateStoredPassword(const QString& userName, const QString& encrypted);

// Writes the default account when settings may be written; false when it
// could not be written whole (the former default is then kept).
bool SetDefaultAccount(const QString& userName, const QString& encrypted);

// The names of [UserAccounts] in file order and, at the same positions,
// their stored values. Both lists are emptied first.
void LoadAccounts(QStringList& names, QStringList& passwords);

// The stored value of the first name equal to the user name, both trimmed
// and compared in upper case; empty when there is none.
QString FindAccountPassword(const QStringList& names, const QStringList& passwords, const QString& userName);

// [DefaultAccount] as stored (both empty when absent).
StoredAccount ReadDefaultAccount();

// The plain password stored for the user name; empty when there is none.
QString StoredPasswordFor(const QString& userName);

// The plain password of a stored value under the user name's key, or an
// empty text when the value is empty or malformed (as the account windows
// show it).
QString ReadStoredPassword(const QString& encrypted, const QString& userName);

}  // namespace tollimar::account
