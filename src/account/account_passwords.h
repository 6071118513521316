#pragma once

// Remembering account passwords: the plain password is encrypted under the
// user name's key before it reaches the account store.

#include "platform/result.h"

#include <QString>

namespace tollimar::account {

// Stores the account with its password and makes it the default. Fails when
// the store did not keep it (settings that cannot be written, an empty user
// name, a name that cannot be a settings key).
Result SaveAccountPassword(const QString& userName, const QString& plainPassword);

// After a password change on the site: a stored account (and the default
// account, when it is that one) keeps the new password; other names are
// not added.
void RememberChangedPassword(const QString& userName, const QString& newPlainPassword);

}  // namespace tollimar::account
