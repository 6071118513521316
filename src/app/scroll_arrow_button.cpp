/*
 * Paints a scroll-bar end button by hand. The background takes the frame colour while pressed, and
 * a filled triangle inset from the edges is drawn orange while hovered or pressed and silver
 * otherwise. The button never takes focus.
 */
#include "app/scroll_arrow_button.h"

#include "app/chrome/palette.h"
#include "app/custom_scroll_bar.h"

#include <QPainter>
#include <QPolygonF>

namespace tollimar {

ScrollArrowButton::ScrollArrowButton(Qt::ArrowType arrow, const QString& name, QWidget* parent)
    : QAbstractButton(parent), arrow_(arrow) {
  setAccessibleName(name);
  setFocusPolicy(Qt::NoFocus);
  // WA_Hover makes the widget repaint on mouse enter and leave, so the lit colour follows the
  // mouse.
  setAttribute(Qt::WA_Hover);
}

QSize ScrollArrowButton::sizeHint() const {
  return {CustomScrollBar::kThickness, CustomScrollBar::kThickness};
}

void ScrollArrowButton::paintEvent(QPaintEvent*) {
  namespace palette = chrome::palette;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), QColor(isDown() ? palette::kFrame : palette::kPanel));
  const bool lit = underMouse() || isDown();
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(lit ? palette::kOrange : palette::kSilver));
  // For example, on a 16-pixel button the triangle's box spans 3.5 to 12.5 on each axis.
  const QRectF box = QRectF(rect()).adjusted(3.5, 3.5, -3.5, -3.5);
  QPolygonF triangle;
  switch (arrow_) {
    case Qt::UpArrow:
      triangle << QPointF(box.center().x(), box.top()) << box.bottomLeft() << box.bottomRight();
      break;
    case Qt::DownArrow:
      triangle << box.topLeft() << box.topRight() << QPointF(box.center().x(), box.bottom());
      break;
    case Qt::LeftArrow:
      triangle << QPointF(box.left(), box.center().y()) << box.topRight() << box.bottomRight();
      break;
    // Every arrow type other than up, down and left, including NoArrow, draws a right-pointing
    // triangle.
    default:
      triangle << box.topLeft() << QPointF(box.right(), box.center().y()) << box.bottomLeft();
      break;
  }
  painter.drawPolygon(triangle);
}

}  // namespace tollimar
