/*
 * Backs the account fields with the account store. Loading fills the name list and the parallel
 * list of encrypted passwords. A name change looks up that name's password and decrypts it,
 * clearing deletes the stored account, and confirming saves the two fields when the box is ticked.
 */
#include "account/account_fields.h"

#include "account/account_passwords.h"
#include "account/account_store.h"

namespace tollimar::account {

void AccountFields::LoadAccounts() { account::LoadAccounts(ComboBox_UserNameItems, StoredPasswords); }

// With no default account stored, no password read is tried and the field stays empty.
void AccountFields::LoadDefaultAccount() {
  const StoredAccount stored = ReadDefaultAccount();
  ComboBox_UserName = stored.UserName;
  MaskEdit_Password =
      stored.UserName.isEmpty() ? QString() : ReadStoredPassword(stored.Password, stored.UserName);
}

void AccountFields::ComboBox_UserNameChange(const QString& name) {
  ComboBox_UserName = name;
  MaskEdit_Password = ReadStoredPassword(FindAccountPassword(ComboBox_UserNameItems, StoredPasswords, name), name);
}

// The delete comes first, so the reloaded list no longer holds the cleared name.
void AccountFields::btnClearUserInfoClick() {
  DeleteAccount(ComboBox_UserName);
  LoadAccounts();
  ComboBox_UserName.clear();
  MaskEdit_Password.clear();
}

void AccountFields::RememberIfTicked() const {
  if (CheckBox_AutoSaveUserAccount) (void)SaveAccountPassword(ComboBox_UserName, MaskEdit_Password);
}

}  // namespace tollimar::account
