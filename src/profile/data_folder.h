#pragma once

#include <string>

namespace tollimar::profile {

// Where the program and the tollmux module write what belongs beside the
// program (settings, registry store, temporary downloads, captures, the
// update copy), with a trailing "/":
// - TOLLIMAR_HOME when set (one folder for reading and writing);
// - otherwise the program folder itself when this user may write to it (a
//   build tree, a portable copy);
// - otherwise $XDG_DATA_HOME/tollimar/ (default ~/.local/share/tollimar/),
//   created on first use, as an installed program's folder is read-only.
// Standard library only, so the module can use it.
std::string DataFolderFor(const std::string& program_folder);

}  // namespace tollimar::profile
