#pragma once

#include <QString>

class QWidget;

namespace tollimar {

// The About box: a message window with the maker, the version, the system
// the program runs on, the release date and the maker's contact line.
QString AboutText();
void ShowAboutBox(QWidget* owner);

}  // namespace tollimar
