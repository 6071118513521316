#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace tollimar::chrome {

// Tool windows that open without being modal (player, search, manager,
// duplicate cleaner) are each a new window; each opens at its designed
// position moved right and down by one random offset of 0 to 49 pixels, so
// several of them do not cover one another exactly.

// `designed` moved by `offset` to the right and down, then kept inside
// `available` as far as the window's size allows.
QPoint ToolWindowPosition(QPoint designed, int offset, QSize window_size, const QRect& available);

// Moves `window` to its designed position (screen coordinates) plus a fresh
// random offset; without a designed position the window is centred first.
void PlaceToolWindow(QWidget* window, QPoint designed);
void PlaceToolWindowCentred(QWidget* window);

}  // namespace tollimar::chrome
