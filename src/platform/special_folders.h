#pragma once

#include <QString>

namespace tollimar {

// The user's videos folder (the XDG videos folder) with a trailing "/";
// the home folder when the system names none.
QString CommonVideosFolder();

}  // namespace tollimar
