/*
 * Draws tick marks under a horizontal slider. The base class paints the slider first, then a short
 * vertical line is drawn below the groove at each multiple of the tick interval from the minimum.
 * Each line sits where the handle's centre would be for that value. The size hints grow by the
 * tick height plus two pixels to make room for the lines.
 */
#include "media/ui/ticked_slider.h"

#include "app/chrome/palette.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace tollimar::media {

TickedSlider::TickedSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  setTickPosition(QSlider::TicksBelow);
}

QSize TickedSlider::sizeHint() const { return QSlider::sizeHint() + QSize(0, kTickHeight + 2); }

QSize TickedSlider::minimumSizeHint() const { return QSlider::minimumSizeHint() + QSize(0, kTickHeight + 2); }

void TickedSlider::paintEvent(QPaintEvent* event) {
  QSlider::paintEvent(event);
  // Nothing is drawn without a positive interval or with an empty range.
  if (tickInterval() <= 0 || maximum() <= minimum()) return;
  QStyleOptionSlider option;
  initStyleOption(&option);
  const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
  // Tick positions are those of the handle's centre.
  const int span = width() - handle.width();
  const int top = height() - kTickHeight - 1;
  QPainter painter(this);
  painter.setPen(QColor::fromRgb(isEnabled() ? chrome::palette::kSilver : chrome::palette::kDisabledText));
  for (int value = minimum(); value <= maximum(); value += tickInterval()) {
    // Example: width 140, handle 10, range 0..100, interval 50. The span is 130, the offsets are
    // 0, 65 and 130, so the lines are drawn at x = 5, 70 and 135.
    const int x = handle.width() / 2 +
                  QStyle::sliderPositionFromValue(minimum(), maximum(), value, span, option.upsideDown);
    painter.drawLine(x, top, x, top + kTickHeight);
  }
}

}  // namespace tollimar::media
