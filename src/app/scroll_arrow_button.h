#pragma once

#include <QAbstractButton>

namespace tollimar {

// An arrow at one end of the main window's scroll bars: a small triangle
// pointing the way it scrolls, lighter under the mouse.
class ScrollArrowButton : public QAbstractButton {
  Q_OBJECT

 public:
  ScrollArrowButton(Qt::ArrowType arrow, const QString& name, QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Qt::ArrowType arrow_;
};

}  // namespace tollimar
