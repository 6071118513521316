/*
 * Validates the password dialog before the change is sent: Check tests the fields in a fixed order
 * and stops at the first problem, returning its message with the control to focus.
 */
#include "account/password_form.h"

namespace tollimar::account {
namespace {

PasswordCheck Refuse(PasswordField field, const char* message) { return {Result::Fail(QLatin1String(message)), field}; }

}  // namespace

PasswordCheck PasswordForm::Check() const {
  if (MaskEdit_OldPW.isEmpty()) return Refuse(PasswordField::MaskEdit_OldPW, "Old Password ?");
  if (MaskEdit_NewPW1.isEmpty()) return Refuse(PasswordField::MaskEdit_NewPW1, "New Password ?");
  if (MaskEdit_NewPW2.isEmpty()) return Refuse(PasswordField::MaskEdit_NewPW2, "Retype New Password ?");
  // Exact comparison in which letter case counts; a mismatch sends the user back to the first
  // new-password box.
  if (MaskEdit_NewPW1 != MaskEdit_NewPW2) return Refuse(PasswordField::MaskEdit_NewPW1, "New Password Error !");
  return {};
}

}  // namespace tollimar::account
