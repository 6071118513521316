/*
 * Filters the events of one top-level window: activation and show refresh its opacity, and a left
 * press the window receives starts a move. Such presses include those its children ignore and pass
 * up. The move is handed to the window manager when startSystemMove accepts it; otherwise the
 * filter moves the window with the mouse until release.
 */
#include "app/chrome/window_chrome.h"

#include "app/chrome/window_opacity.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace tollimar::chrome {

// Parented to the window so it is destroyed with it; the fading setting is applied at once.
WindowChrome::WindowChrome(QWidget* window, bool fades_when_inactive) : QObject(window), window_(window) {
  window->installEventFilter(this);
  SetFadesWhenInactive(window, fades_when_inactive);
}

bool WindowChrome::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_) return false;
  switch (event->type()) {
    case QEvent::ActivationChange:
    case QEvent::Show:
      RefreshWindowOpacity(window_);
      // Not consumed, so the window still handles activation and show itself.
      return false;
    case QEvent::MouseButtonPress:
      return BeginDrag(static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
      return ContinueDrag(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
      if (!dragging_) return false;
      dragging_ = false;
      return true;
    default:
      return false;
  }
}

bool WindowChrome::BeginDrag(QMouseEvent* event) {
  // A maximised window is never dragged, and presses of other buttons pass through untouched.
  if (event->button() != Qt::LeftButton || window_->isMaximized()) return false;
  // The window manager moves the window where it can (it then also snaps
  // and constrains it); elsewhere the window follows the mouse itself.
  QWindow* handle = window_->windowHandle();
  // The system move consumes the press without setting dragging_, so later moves and the release
  // pass on as usual.
  if (handle && handle->startSystemMove()) return true;
  dragging_ = true;
  grab_offset_ = event->globalPosition().toPoint() - window_->pos();
  return true;
}

bool WindowChrome::ContinueDrag(QMouseEvent* event) {
  if (!dragging_) return false;
  // The release may never have reached this filter, so a move without the left button held also
  // ends the drag.
  if (!(event->buttons() & Qt::LeftButton)) {
    dragging_ = false;
    return false;
  }
  window_->move(event->globalPosition().toPoint() - grab_offset_);
  return true;
}

}  // namespace tollimar::chrome
