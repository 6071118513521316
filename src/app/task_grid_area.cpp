/*
 * Lays out the task grid, the window's own scroll bars and the corner square, and decides when the
 * bars are visible. The square's text is the pinned flag: with text the bars stay up, and without
 * it they appear only while the pointer is over the square or a bar. An event filter on those
 * three widgets turns enter, leave and left clicks into PointerEntered, PointerLeft and pin
 * toggles. Every change of visibility or size goes through LayOut, so the grid's geometry always
 * matches the bars.
 */
#include "app/task_grid_area.h"

#include "app/custom_scroll_bar.h"
#include "app/task_grid_view.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

namespace tollimar {

TaskGridArea::TaskGridArea(TaskGridView* grid, QWidget* parent) : QWidget(parent), grid_(grid) {
  setObjectName(QStringLiteral("TaskGridArea"));
  grid_->setParent(this);
  vertical_ = new CustomScrollBar(Qt::Vertical, grid_->verticalScrollBar(), this);
  horizontal_ = new CustomScrollBar(Qt::Horizontal, grid_->horizontalScrollBar(), this);
  corner_ = new QLabel(QString::fromLatin1(kPinnedText), this);
  corner_->setObjectName(QStringLiteral("Label_VH"));
  corner_->setAccessibleName(QStringLiteral("Show scroll bars"));
  corner_->setAlignment(Qt::AlignCenter);
  corner_->setAttribute(Qt::WA_Hover);
  corner_->installEventFilter(this);
  vertical_->installEventFilter(this);
  horizontal_->installEventFilter(this);
  LayOut();
}

// The pinned state lives only in the square's text, so changing the text is what pins or unpins.
bool TaskGridArea::Pinned() const { return !corner_->text().isEmpty(); }

void TaskGridArea::resizeEvent(QResizeEvent*) { LayOut(); }

void TaskGridArea::LayOut() {
  const int bar = CustomScrollBar::kThickness;
  const int w = width();
  const int h = height();
  vertical_->setVisible(bars_shown_);
  horizontal_->setVisible(bars_shown_);
  if (bars_shown_) {
    // With bars of thickness t, a 400x300 area gives the grid (400-t)x(300-t), leaving room for
    // one bar on the right and one below.
    grid_->setGeometry(0, 0, w - bar, h - bar);
    vertical_->setGeometry(w - bar, 0, bar, h - bar);
    horizontal_->setGeometry(0, h - bar, w - bar, bar);
  } else {
    grid_->setGeometry(0, 0, w, h);
  }
  // The square keeps its corner whether or not the bars show; raise() keeps it above the grid,
  // which covers that corner when the bars are hidden.
  corner_->setGeometry(w - bar, h - bar, bar, bar);
  corner_->raise();
  // Thumbs are placed again after every layout, including each resize.
  vertical_->PlaceThumb();
  horizontal_->PlaceThumb();
}

void TaskGridArea::SetBarsShown(bool shown) {
  if (bars_shown_ == shown) return;
  bars_shown_ = shown;
  LayOut();
}

void TaskGridArea::SetLit(bool lit) {
  corner_->setProperty("lit", lit);
  // Unpolishing and polishing make the style sheet read the changed lit property; setting the
  // property alone does not restyle the label.
  corner_->style()->unpolish(corner_);
  corner_->style()->polish(corner_);
}

void TaskGridArea::PointerEntered(bool on_square) {
  pointer_inside_ = true;
  // Entering a bar only marks the pointer as inside, which keeps shown bars from hiding; only the
  // square makes them appear.
  if (!on_square) return;
  if (Pinned())
    SetLit(true);
  else
    SetBarsShown(true);
}

void TaskGridArea::PointerLeft() {
  pointer_inside_ = false;
  SetLit(false);
  if (Pinned()) return;
  // The mouse may be passing from the square onto a bar: that enter comes
  // right after this leave, so decide once both have been handled.
  QTimer::singleShot(0, this, [this] {
    if (!pointer_inside_ && !Pinned()) SetBarsShown(false);
  });
}

bool TaskGridArea::eventFilter(QObject* watched, QEvent* event) {
  // Events for any other watched object go to the base filter untouched.
  const bool zone = watched == corner_ || watched == vertical_ || watched == horizontal_;
  if (!zone) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Enter:
      PointerEntered(watched == corner_);
      break;
    case QEvent::Leave:
      PointerLeft();
      break;
    case QEvent::MouseButtonPress:
      if (watched == corner_ && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The click flips the text, and with it the pinned state; the square is lit only when it
        // is now pinned.
        corner_->setText(Pinned() ? QString() : QString::fromLatin1(kPinnedText));
        SetLit(Pinned());
        SetBarsShown(true);  // the mouse is over the square either way
        // Returning true consumes the press, so the label never sees it.
        return true;
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tollimar
