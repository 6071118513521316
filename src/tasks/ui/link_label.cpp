/*
 * Makes a label look and act like a link: a "link" property for the style sheet, underline, a hand
 * cursor, and clicked() on a left release.
 */
#include "tasks/ui/link_label.h"

#include <QMouseEvent>

namespace tollimar {

LinkLabel::LinkLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
  setProperty("link", true);
  setCursor(Qt::PointingHandCursor);
  QFont underlined = font();
  underlined.setUnderline(true);
  setFont(underlined);
  setAccessibleName(caption);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  // Releases dragged off the label fall through to QLabel.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    event->accept();
    emit clicked();
    return;
  }
  QLabel::mouseReleaseEvent(event);
}

}  // namespace tollimar
