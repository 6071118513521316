#pragma once

#include <QSlider>

namespace tollimar::media {

// A horizontal slider that draws its tick marks beneath the groove itself
// (the program's style sheet draws the groove, and Qt draws no ticks for a
// slider whose groove a style sheet draws).
class TickedSlider : public QSlider {
  Q_OBJECT

 public:
  static constexpr int kTickHeight = 4;

  explicit TickedSlider(QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tollimar::media
