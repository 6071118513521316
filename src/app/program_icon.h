#pragma once

#include <QIcon>

namespace tollimar {

// The program's icon (windows, notification area), drawn from the logo
// picture at the sizes desktops ask for.
QIcon ProgramIcon();

}  // namespace tollimar
