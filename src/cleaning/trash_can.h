#pragma once

#include "platform/result.h"

#include <string>

namespace tollimar::cleaning {

// Moves the file at the absolute `path` into the user's trash as the
// freedesktop.org trash layout has it: the home trash when the file lies on
// the same device, else the ".Trash-UID" folder at the top of the file's
// mount. The name is kept byte for byte (names that are not UTF-8 too); a
// file already in the trash under the same name is never replaced.
Result MoveToTrash(const std::string& path);

}  // namespace tollimar::cleaning
