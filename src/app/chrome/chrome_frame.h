#pragma once

class QWidget;

namespace tollimar::chrome {

class TitleBar;

// Lays out a frameless window: a one-pixel frame, the title band on top and
// the body beneath it; returns the body (named "Body"), where the window
// puts its controls. Marks the window for the style sheet (chrome="window").
QWidget* BuildChromeFrame(QWidget* window, TitleBar* title_bar);

}  // namespace tollimar::chrome
