/*
 * Chooses where a non-modal tool window opens. It starts from the designed point, or from the
 * centre of the screen's available area, adds a random offset, then clamps the result onto that
 * area. The clamping is a pure function, kept apart from the random choice and the screen lookup.
 */
#include "app/chrome/tool_window_placement.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QScreen>
#include <QWidget>

namespace tollimar::chrome {
namespace {

constexpr int kOffsetRange = 50;  // offsets 0 to 49

QRect AvailableArea(const QWidget* window) {
  QScreen* screen = window->screen();
  // A window not yet on a screen uses the primary one; with no screen at all the area is empty and
  // no clamping happens.
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

}  // namespace

QPoint ToolWindowPosition(QPoint designed, int offset, QSize window_size, const QRect& available) {
  QPoint position = designed + QPoint(offset, offset);
  if (available.isEmpty()) return position;
  // Right and bottom are clamped first, then left and top, so a window larger than the area keeps
  // its top-left corner on screen. Example: x 1820 with width 300 in a 1920-wide area becomes
  // 1620.
  position.setX(qMin(position.x(), available.right() + 1 - window_size.width()));
  position.setY(qMin(position.y(), available.bottom() + 1 - window_size.height()));
  position.setX(qMax(position.x(), available.left()));
  position.setY(qMax(position.y(), available.top()));
  return position;
}

void PlaceToolWindow(QWidget* window, QPoint designed) {
  const int offset = static_cast<int>(QRandomGenerator::global()->bounded(kOffsetRange));
  window->move(ToolWindowPosition(designed, offset, window->frameSize(), AvailableArea(window)));
}

void PlaceToolWindowCentred(QWidget* window) {
  const QRect area = AvailableArea(window);
  const QSize size = window->frameSize();
  // The centred position still gets the random offset added by PlaceToolWindow.
  PlaceToolWindow(window, area.center() - QPoint(size.width() / 2, size.height() / 2));
}

}  // namespace tollimar::chrome
