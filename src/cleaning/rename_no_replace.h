#pragma once

#include <string>

namespace tollimar::cleaning {

// Renames `from` to `to` without ever replacing a file that already has the
// new name (errno EEXIST then); false with errno set on failure.
bool RenameNoReplace(const std::string& from, const std::string& to);

}  // namespace tollimar::cleaning
