#pragma once

#include "platform/result.h"

#include <QString>

namespace tollimar::account {

// The controls an OK check of the password form can send the user back to.
enum class PasswordField { None, MaskEdit_OldPW, MaskEdit_NewPW1, MaskEdit_NewPW2 };

struct PasswordCheck {
  Result Status = Result::Ok();
  PasswordField Field = PasswordField::None;
  explicit operator bool() const { return Status.IsOk(); }
};

// What the dialog shows after the change was sent.
inline constexpr char PasswordChanged[] = "Change Password Successed .";
inline constexpr char PasswordChangeFailed[] = "Change Password Fail .";

// The password dialog as plain values: the signed-in account's name (not
// editable), the old password and the new one typed twice. When Check
// passes, the change is sent (StartChangePassword / ChangePassword) with the
// user name, the old and the new password.
struct PasswordForm {
  QString Edit_UserName;
  QString MaskEdit_OldPW;
  QString MaskEdit_NewPW1;
  QString MaskEdit_NewPW2;

  // Empty old, new or retyped password, then two new passwords that differ.
  PasswordCheck Check() const;
};

}  // namespace tollimar::account
