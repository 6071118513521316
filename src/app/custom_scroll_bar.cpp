/*
 * A scroll bar built from plain widgets that drives a separate QScrollBar: two arrow buttons, two
 * track parts and a thumb laid out by hand along one axis. Arrow presses, track clicks and thumb
 * drags act on the driven bar through triggerAction or setValue. The driven bar's valueChanged and
 * rangeChanged signals then place the thumb again. During a drag, dragging_ makes PlaceThumb do
 * nothing, so the thumb follows the cursor until the release places it from the value.
 */
#include "app/custom_scroll_bar.h"

#include "app/scroll_arrow_button.h"
#include "app/scroll_thumb.h"

#include <QMouseEvent>
#include <QScrollBar>

namespace tollimar {
namespace {

// A bare widget styled by the style sheet through its "chrome" property and object name.
QWidget* NewTrackPart(const char* chrome_role, const QString& name, QWidget* parent) {
  auto* part = new QWidget(parent);
  part->setAttribute(Qt::WA_StyledBackground);
  part->setProperty("chrome", QString::fromLatin1(chrome_role));
  part->setObjectName(name);
  return part;
}

}  // namespace

CustomScrollBar::CustomScrollBar(Qt::Orientation orientation, QScrollBar* driven, QWidget* parent)
    : QWidget(parent), orientation_(orientation), driven_(driven) {
  const bool vertical = orientation == Qt::Vertical;
  setObjectName(vertical ? QStringLiteral("pVScroll") : QStringLiteral("pHScroll"));
  setAccessibleName(vertical ? QStringLiteral("Vertical scroll bar") : QStringLiteral("Horizontal scroll bar"));
  arrow_before_ = new ScrollArrowButton(vertical ? Qt::UpArrow : Qt::LeftArrow,
                                        vertical ? QStringLiteral("Line up") : QStringLiteral("Line left"), this);
  arrow_after_ = new ScrollArrowButton(vertical ? Qt::DownArrow : Qt::RightArrow,
                                       vertical ? QStringLiteral("Line down") : QStringLiteral("Line right"), this);
  page_before_ = NewTrackPart("scroll-track", QStringLiteral("PageBefore"), this);
  page_after_ = NewTrackPart("scroll-track", QStringLiteral("PageAfter"), this);
  thumb_ = NewTrackPart("scroll-thumb", QStringLiteral("Thumb"), this);
  // The track parts and the thumb have no mouse handling of their own; this widget's eventFilter
  // takes their presses and drags.
  page_before_->installEventFilter(this);
  page_after_->installEventFilter(this);
  thumb_->installEventFilter(this);

  repeat_timer_.setInterval(kRepeatMs);
  // The timer repeats whatever direction the held arrow set. StartRepeat takes the first step at
  // once, so a held arrow steps at 0, 100, 200 ms and so on.
  connect(&repeat_timer_, &QTimer::timeout, this, [this] { Step(repeating_); });
  connect(arrow_before_, &QAbstractButton::pressed, this, [this] { StartRepeat(Repeat::Back); });
  connect(arrow_after_, &QAbstractButton::pressed, this, [this] { StartRepeat(Repeat::Forward); });
  connect(arrow_before_, &QAbstractButton::released, this, &CustomScrollBar::StopRepeat);
  connect(arrow_after_, &QAbstractButton::released, this, &CustomScrollBar::StopRepeat);
  // Without a driven bar the thumb is still laid out, but nothing scrolls.
  if (driven_) {
    connect(driven_, &QScrollBar::valueChanged, this, &CustomScrollBar::PlaceThumb);
    connect(driven_, &QScrollBar::rangeChanged, this, &CustomScrollBar::PlaceThumb);
  }
  // Only the thickness is fixed; the length comes from the parent's layout, and each resize places
  // the thumb again.
  if (vertical)
    setFixedWidth(kThickness);
  else
    setFixedHeight(kThickness);
}

int CustomScrollBar::TrackLength() const {
  const int length = orientation_ == Qt::Vertical ? height() : width();
  // The arrows take one thickness at each end. Example: a vertical bar 200 high has a track of
  // 174, and a bar 26 or less long has none.
  return qMax(0, length - 2 * kThickness);
}

int CustomScrollBar::ThumbPosition() const {
  const QPoint at = thumb_->pos();
  // Measured from the end of the first arrow, so 0 means the thumb is at the start of the track.
  return (orientation_ == Qt::Vertical ? at.y() : at.x()) - kThickness;
}

void CustomScrollBar::PlaceThumb() {
  if (dragging_) return;  // the drag places the thumb itself
  // Without a driven bar the position passed on is -1.
  const int position = driven_ ? ScrollScalePosition(driven_->value(), driven_->minimum(), driven_->maximum()) : -1;
  LayOutParts(ThumbOffset(TrackLength(), kThumbLength, position));
}

void CustomScrollBar::LayOutParts(int thumb_offset) {
  const int track = TrackLength();
  // Example: with a track of 174 and a thumb of 26, the space before the thumb is clamped to
  // 0..148, and the space after is 148 minus it. A track shorter than 26 gets a thumb as long as
  // the track and no space before it.
  const int thumb = qMin(kThumbLength, track);
  const int before = qBound(0, thumb_offset, track - thumb);
  const int after = track - thumb - before;
  const int t = kThickness;
  if (orientation_ == Qt::Vertical) {
    arrow_before_->setGeometry(0, 0, t, t);
    page_before_->setGeometry(0, t, t, before);
    thumb_->setGeometry(0, t + before, t, thumb);
    page_after_->setGeometry(0, t + before + thumb, t, after);
    // The second arrow sits right after the track, at one thickness plus the track length.
    arrow_after_->setGeometry(0, t + track, t, t);
  } else {
    arrow_before_->setGeometry(0, 0, t, t);
    page_before_->setGeometry(t, 0, before, t);
    thumb_->setGeometry(t + before, 0, thumb, t);
    page_after_->setGeometry(t + before + thumb, 0, after, t);
    arrow_after_->setGeometry(t + track, 0, t, t);
  }
}

void CustomScrollBar::resizeEvent(QResizeEvent*) { PlaceThumb(); }

void CustomScrollBar::Step(Repeat direction) {
  // Without a driven bar, or with no arrow held, a step does nothing.
  if (!driven_ || direction == Repeat::None) return;
  driven_->triggerAction(direction == Repeat::Forward ? QAbstractSlider::SliderSingleStepAdd
                                                      : QAbstractSlider::SliderSingleStepSub);
  PlaceThumb();
}

void CustomScrollBar::StartRepeat(Repeat direction) {
  repeating_ = direction;
  Step(direction);
  repeat_timer_.start();
}

void CustomScrollBar::StopRepeat() {
  repeat_timer_.stop();
  repeating_ = Repeat::None;
}

int CustomScrollBar::Along(const QPoint& point) const {
  return orientation_ == Qt::Vertical ? point.y() : point.x();
}

bool CustomScrollBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == thumb_) return ThumbEvent(event);
  // Only a left press on a track part with a driven bar pages, and that press is consumed; every
  // other event goes on as usual.
  if ((watched == page_before_ || watched == page_after_) && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && driven_) {
    // The part before the thumb pages back and the part after pages forward, one page step per
    // press with no repeat while held.
    driven_->triggerAction(watched == page_before_ ? QAbstractSlider::SliderPageStepSub
                                                   : QAbstractSlider::SliderPageStepAdd);
    PlaceThumb();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

bool CustomScrollBar::ThumbEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      dragging_ = true;
      // grab_ is the cursor's distance from the thumb's start in this widget's coordinates, so the
      // grabbed point stays under the cursor during the drag.
      grab_ = Along(mapFromGlobal(mouse->globalPosition().toPoint())) - ThumbPosition();
      return true;
    }
    case QEvent::MouseMove: {
      if (!dragging_) return false;
      auto* mouse = static_cast<QMouseEvent*>(event);
      const int offset =
          DraggedThumbOffset(Along(mapFromGlobal(mouse->globalPosition().toPoint())), grab_, TrackLength(),
                             kThumbLength);
      // The thumb is laid out from the cursor first. setValue then emits valueChanged, whose
      // PlaceThumb returns early because dragging_ is set.
      LayOutParts(offset);
      if (driven_) {
        const int position = PositionAtThumbOffset(offset, TrackLength(), kThumbLength);
        driven_->setValue(ScrollValueAt(position, driven_->minimum(), driven_->maximum()));
      }
      return true;
    }
    case QEvent::MouseButtonRelease:
      if (!dragging_) return false;
      dragging_ = false;
      // On release the thumb is placed from the scroll value the drag reached, moving it to
      // wherever that value puts it.
      PlaceThumb();
      return true;
    default:
      return false;
  }
}

}  // namespace tollimar
