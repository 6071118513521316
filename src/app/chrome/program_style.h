#pragma once

#include <QString>

class QApplication;

namespace tollimar::chrome {

// The program's one style sheet (resources/style.qss) with its "@name"
// colour tokens replaced by the palette's colours.
QString ProgramStyleSheet();

// Gives the application the style sheet, the matching QPalette and the
// compiled-in pictures. Called once, before the first window is created.
void ApplyProgramStyle(QApplication& app);

}  // namespace tollimar::chrome
