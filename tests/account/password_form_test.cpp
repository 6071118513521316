/*
 * Tests that PasswordForm::Check runs its checks in a fixed order: old password present, new
 * password present, retyped password present, then new and retyped equal. The first failing check
 * sets both the reported field and the message.
 */
#include "account/password_form.h"

#include <gtest/gtest.h>

namespace tollimar::account {
namespace {

TEST(PasswordForm, ChecksRunInOrder) {
  const struct {
    const char* oldPassword;
    const char* newPassword;
    const char* retyped;
    PasswordField field;
    const char* message;  // empty: the form passes
  } cases[] = {
      {"", "", "", PasswordField::MaskEdit_OldPW, "Old Password ?"},
      {"old", "", "x", PasswordField::MaskEdit_NewPW1, "New Password ?"},
      {"old", "new", "", PasswordField::MaskEdit_NewPW2, "Retype New Password ?"},
      {"old", "new", "New", PasswordField::MaskEdit_NewPW1, "New Password Error !"},
      {"old", "new ", "new", PasswordField::MaskEdit_NewPW1, "New Password Error !"},
      {" ", " ", " ", PasswordField::None, ""},
      {"old", "new", "new", PasswordField::None, ""},
  };
  // With both new fields empty, NewPW1 is reported before NewPW2. The comparison is exact, so a
  // case difference or a trailing space fails, and blank but non-empty fields pass.
  for (const auto& c : cases) {
    PasswordForm form;
    form.Edit_UserName = QStringLiteral("joe");
    form.MaskEdit_OldPW = QLatin1String(c.oldPassword);
    form.MaskEdit_NewPW1 = QLatin1String(c.newPassword);
    form.MaskEdit_NewPW2 = QLatin1String(c.retyped);
    const PasswordCheck check = form.Check();
    EXPECT_EQ(check.Field, c.field) << c.oldPassword << "/" << c.newPassword << "/" << c.retyped;
    // A passing form has an empty error message and no field.
    EXPECT_EQ(check.Status.Error(), QLatin1String(c.message)) << c.oldPassword << "/" << c.newPassword;
  }
}

}  // namespace
}  // namespace tollimar::account
