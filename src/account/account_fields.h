#pragma once

// The account fields of the upload dialog and the YouTube manager: the
// user-name list with the stored accounts, the password filled in for a
// stored name, "Save my password", and the clear-account button. Plain
// values; user-interface thread only (they read and write the settings).

#include <QString>
#include <QStringList>

namespace tollimar::account {

struct AccountFields {
  QStringList ComboBox_UserNameItems;  // stored account names, in file order
  QStringList StoredPasswords;         // their encrypted passwords, same positions
  QString ComboBox_UserName;
  QString MaskEdit_Password;           // plain text
  bool CheckBox_AutoSaveUserAccount = true;  // "Save my password"

  // The stored accounts into the list.
  void LoadAccounts();
  // The default account: its name, and its password when one is stored and
  // can be read (else an empty password).
  void LoadDefaultAccount();
  // A new user-name text: the password stored for it, or an empty one for a
  // name that is not stored or a password that cannot be read.
  void ComboBox_UserNameChange(const QString& name);
  // Deletes the stored account of the user-name text, reloads the list and
  // empties both fields.
  void btnClearUserInfoClick();
  // On confirming: when "Save my password" is ticked, the account of the
  // two fields is stored (encrypted) and becomes the default.
  void RememberIfTicked() const;
};

}  // namespace tollimar::account
