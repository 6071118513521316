#pragma once

#include <QLabel>

namespace tollimar {

// A caption that acts as a link: silver, orange while the mouse is over it
// (the style sheet's link labels), a pointing hand, and a click signal.
class LinkLabel : public QLabel {
  Q_OBJECT

 public:
  LinkLabel(const QString& caption, QWidget* parent);

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace tollimar
