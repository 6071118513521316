#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QMouseEvent;
class QWidget;

namespace tollimar::chrome {

// The behaviour every frameless window of the program shares, attached to
// one top-level window:
// - a left press on the window's background, or on any child that lets the
//   press through (labels, pictures, the title band), moves the window as if
//   its title bar were dragged; controls that take the press (buttons, grid
//   cells, edit boxes) keep it;
// - the opacity follows activation (window_opacity.h).
class WindowChrome : public QObject {
  Q_OBJECT

 public:
  WindowChrome(QWidget* window, bool fades_when_inactive);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool BeginDrag(QMouseEvent* event);
  bool ContinueDrag(QMouseEvent* event);

  QPointer<QWidget> window_;
  bool dragging_ = false;
  QPoint grab_offset_;  // cursor position minus window position at the press
};

}  // namespace tollimar::chrome
